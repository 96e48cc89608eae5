#pragma once
// Several showcased lists behind a row of tabs. At creation it takes the lists it finds under
// ScrollViewContainer (one tab per child, in child order), hides them, and makes one tab button
// per list from TabButtonPrefab under TabButtonContainer, titled with the list's ViewName. Each
// time it is enabled it shows tab 0; before its first frame, InitialTab. The tab shown has its
// button in the selected, unclickable look; an item chosen in the shown list reaches the
// item-in-tab subscribers as (tab, item).
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "ui/CShowcasedScrollview.h"
#include "ui/CTabButton.h"
#include "ui/MenuDelegates.h"

class CTabbedScrollView : public platform::Component {
  DP_COMPONENT(CTabbedScrollView)

  platform::Ref<platform::SceneObject> TabButtonPrefab;  // carries a CTabButton; may be empty
  platform::Ref<platform::ui::RectTransform> TabButtonContainer;
  platform::Ref<platform::ui::RectTransform> ScrollViewContainer;

  template <class V>
  void Visit(V& v) {
    v("TabButtonPrefab", TabButtonPrefab);
    v("TabButtonContainer", TabButtonContainer);
    v("ScrollViewContainer", ScrollViewContainer);
  }

  void Awake() override;
  void OnEnable() override;
  void Start() override;

  void SetInitialTab(int tab) { InitialTab = tab; }
  void SetInitialTabItem(int tab, int item);
  void SetSelectedTabItem(int tab, int item);
  void SetOnTabSelectedCallback(OnTabSelectedDelegate callback) { OnTabSelected.Add(callback); }
  void SetOnTabItemSelectedCallback(OnTabItemSelectedDelegate callback) { OnTabbedItemSelected.Add(callback); }

  int GetSelectedTab() const { return SelectedTab; }
  int TabCount() const { return static_cast<int>(Tabs.size()); }
  // The list of tab `tab`, or nullptr.
  CShowcasedScrollview* GetTab(int tab) const;
  CTabButton* GetTabButton(int tab) const;
  // Shows tab `tab` as a click on its button would.
  void SelectTab(int tab) { OnTabSelectedHandler(tab); }

 private:
  void OnTabSelectedHandler(int tab);
  void OnTabItemSelectedHandler(int item);
  // The tab buttons take part only when there is one per tab.
  bool HasTabButtons() const { return !TabButtons.empty() && TabButtons.size() == Tabs.size(); }

  std::vector<platform::Ref<CShowcasedScrollview>> Tabs;
  std::vector<platform::Ref<CTabButton>> TabButtons;
  int32_t SelectedTab = -1;
  OnTabSelectedDelegate OnTabSelected;
  OnTabItemSelectedDelegate OnTabbedItemSelected;
  int32_t InitialTab = 0;
};
