#pragma once
// The button of one tab of a tabbed list: its title, and a normal and a selected look. The tab
// shown is not clickable and wears the selected look.
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "ui/CButton.h"

class CTabButton : public CButton {
  DP_COMPONENT(CTabButton)

  platform::Ref<platform::ui::Text> ButtonText;
  platform::Ref<platform::SceneObject> DefaultImage;
  platform::Ref<platform::SceneObject> SelectedImage;

  template <class V>
  void Visit(V& v) {
    CButton::Visit(v);
    v("ButtonText", ButtonText);
    v("DefaultImage", DefaultImage);
    v("SelectedImage", SelectedImage);
  }

  // With a SelectedImage: the selected look while not interactable, the default look while
  // interactable. Then the engine button's interactable flag.
  void SetInteractable(bool interactable);
};
