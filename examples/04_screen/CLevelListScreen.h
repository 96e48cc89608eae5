#pragma once
// A level-select screen: a scroll list of levels made at start from one item template, buttons
// that scroll it to either end, a Play button that starts the selected level, and Close / Open.
//
// The screen's state (which level is selected, the items made) lives here, in the one component
// on the screen's root; the widgets only show it. Buttons reach it by its operations, bound in the
// scene file; the items it makes are bound in code.
#include <string>
#include <vector>

#include "foundation/Types.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

class CLevelListScreen : public platform::Component {
  DP_COMPONENT(CLevelListScreen)

  platform::Ref<platform::SceneObject> Panel;         // shown and hidden as the screen
  platform::Ref<platform::SceneObject> OpenButton;    // shown while the screen is closed
  platform::Ref<platform::ui::ScrollRect> List;
  platform::Ref<platform::SceneObject> ItemTemplate;  // an inactive item in the list's content
  platform::Ref<platform::ui::Text> SelectionText;
  int LevelCount = 20;

  template <class V>
  void Visit(V& v) {
    v("Panel", Panel);
    v("OpenButton", OpenButton);
    v("List", List);
    v("ItemTemplate", ItemTemplate);
    v("SelectionText", SelectionText);
    v("LevelCount", LevelCount);
  }

  void Start() override;

  // Bound to the screen's buttons in the scene.
  void Open();
  void Close();
  void ScrollToTop();
  void ScrollToBottom();
  void PlaySelected();

  void Select(int level);
  int Selected() const { return selected_; }

 private:
  void ShowSelection();

  int selected_ = 1;
  std::vector<platform::Ref<platform::SceneObject>> items_;
};
