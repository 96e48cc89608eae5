#include "ui/CTabbedScrollView.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

void CTabbedScrollView::Awake() {
  using platform::ui::HorizontalLayoutGroup;
  if (platform::ui::RectTransform* row = TabButtonContainer.Get()) {
    platform::SceneObject& o = row->GetSceneObject();
    if (o.GetComponent<HorizontalLayoutGroup>() == nullptr) {
      auto& group = o.AddComponent<HorizontalLayoutGroup>();
      group.SetSpacing(10.0f);
      group.SetChildAlignment(platform::ui::TextAnchor::MiddleCenter);
      group.SetChildControlWidth(true);
      group.SetChildControlHeight(true);
      group.SetChildForceExpandWidth(true);
      group.SetChildForceExpandHeight(true);
    }
  }

  Tabs.clear();
  if (platform::ui::RectTransform* lists = ScrollViewContainer.Get()) {
    for (platform::SceneObject* child : lists->GetSceneObject().Children()) {
      CShowcasedScrollview* list = child->GetComponent<CShowcasedScrollview>();
      Tabs.push_back(list);
      if (list == nullptr) continue;
      list->SetOnItemSelectedCallback([self = platform::Ref<CTabbedScrollView>(this)](int item) {
        if (CTabbedScrollView* view = self.Get()) view->OnTabItemSelectedHandler(item);
      });
      list->Hide();
    }
  }

  TabButtons.clear();
  platform::SceneObject* prefab = TabButtonPrefab.Get();
  platform::ui::RectTransform* row = TabButtonContainer.Get();
  if (prefab == nullptr || row == nullptr) {
    // Selecting a tab changes the tab buttons; with several tabs and none to change, the tabs
    // are still shown, only without buttons.
    if (Tabs.size() > 1)
      platform::Log::DiagError("CTabbedScrollView on '" + GetSceneObject().Path() + "': " +
                               (prefab == nullptr ? "TabButtonPrefab" : "TabButtonContainer") + " is not set but " +
                               std::to_string(Tabs.size()) + " tabs need buttons; the tabs have none");
    return;
  }
  for (size_t i = 0; i < Tabs.size(); ++i) {
    platform::SceneObject& copy = GetWorld().InstantiateAsChild(*prefab, row->GetSceneObject());
    copy.SetActive(true);  // a template kept hidden in the scene still gives shown tabs
    // Named as its tab, so each button can be found (and clicked by a script) by name.
    if (Tabs[i] && !Tabs[i]->ViewName.empty()) copy.SetName(Tabs[i]->ViewName);
    CTabButton* button = copy.GetComponent<CTabButton>();
    if (button == nullptr) {
      platform::Log::DiagError("CTabbedScrollView on '" + GetSceneObject().Path() +
                               "': TabButtonPrefab carries no CTabButton; the tabs have no buttons");
      GetWorld().DestroyImmediate(copy);
      for (const auto& made : TabButtons)
        if (CTabButton* b = made.Get()) GetWorld().DestroyImmediate(b->GetSceneObject());
      TabButtons.clear();
      return;
    }
    button->Id = static_cast<int32_t>(i);
    if (platform::ui::Text* title = button->ButtonText.Get())
      title->SetText(Tabs[i] ? Tabs[i]->ViewName : std::string());
    button->SetOnButtonClickedCallback([self = platform::Ref<CTabbedScrollView>(this)](int tab) {
      if (CTabbedScrollView* view = self.Get()) view->OnTabSelectedHandler(tab);
    });
    TabButtons.push_back(button);
  }
}

void CTabbedScrollView::OnEnable() { OnTabSelectedHandler(0); }

void CTabbedScrollView::Start() { OnTabSelectedHandler(InitialTab); }

CShowcasedScrollview* CTabbedScrollView::GetTab(int tab) const {
  if (tab < 0 || static_cast<size_t>(tab) >= Tabs.size()) return nullptr;
  return Tabs[static_cast<size_t>(tab)].Get();
}

CTabButton* CTabbedScrollView::GetTabButton(int tab) const {
  if (tab < 0 || static_cast<size_t>(tab) >= TabButtons.size()) return nullptr;
  return TabButtons[static_cast<size_t>(tab)].Get();
}

void CTabbedScrollView::SetInitialTabItem(int tab, int item) {
  if (CShowcasedScrollview* list = GetTab(tab)) list->SetInitialItem(item);
}

void CTabbedScrollView::SetSelectedTabItem(int tab, int item) {
  if (CShowcasedScrollview* list = GetTab(tab)) list->SetSelectedItem(item);
}

void CTabbedScrollView::OnTabSelectedHandler(int tab) {
  if (Tabs.empty()) {
    platform::Log::Error("TABBBé null" + std::to_string(tab));
    return;
  }
  CShowcasedScrollview* list = GetTab(tab);
  if (list == nullptr) {
    platform::Log::Error("TABBBé " + std::to_string(tab));
    return;
  }
  if (SelectedTab != -1) {
    if (Tabs.size() > 1 && HasTabButtons())
      if (CTabButton* before = GetTabButton(SelectedTab)) before->SetInteractable(true);
    if (CShowcasedScrollview* shown = GetTab(SelectedTab)) shown->Hide();
  }
  SelectedTab = tab;
  list->Show();
  if (Tabs.size() == 1) return;
  if (HasTabButtons())
    if (CTabButton* button = GetTabButton(tab)) button->SetInteractable(false);
  OnTabSelected.Invoke(SelectedTab);
  platform::Log::Info(list->ViewName + " Tab (" + std::to_string(tab) + ") selected.");
}

void CTabbedScrollView::OnTabItemSelectedHandler(int item) { OnTabbedItemSelected.Invoke(SelectedTab, item); }
