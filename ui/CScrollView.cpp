#include "ui/CScrollView.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/ContentSizeFitter.h"

void CScrollView::Awake() {
  platform::ui::RectTransform* content = Content.Get();
  if (content == nullptr) {
    platform::Log::DiagError("CScrollView '" + ViewName + "' on '" + GetSceneObject().Path() +
                             "': Content is not assigned; the list has no items");
    return;
  }
  if (content->GetSceneObject().GetComponent<platform::ui::ContentSizeFitter>() == nullptr) {
    auto& fitter = content->GetSceneObject().AddComponent<platform::ui::ContentSizeFitter>();
    fitter.SetVerticalFit(platform::ui::FitMode::PreferredSize);
    fitter.SetHorizontalFit(platform::ui::FitMode::Unconstrained);
  }
}

void CScrollView::Start() {
  GetItems();
  AddOnItemClickedCallbacks();
  SetSelectedItem(InitialItem);
}

void CScrollView::InitializeLists() {
  UnlockedItems.clear();
  LockedItems.clear();
}

const std::vector<platform::Ref<CMenuItemButton>>& CScrollView::GetItems() {
  if (!ItemsBuilt) BuildItems();
  return Items;
}

void CScrollView::BuildItems() {
  ItemsBuilt = true;
  platform::ui::RectTransform* content = Content.Get();
  if (content == nullptr) return;
  const platform::SceneObject& parent = content->GetSceneObject();
  const size_t slots = parent.ChildCount();
  Items.assign(slots, {});
  for (platform::SceneObject* child : parent.Children()) {
    CMenuItemButton* item = child->GetComponent<CMenuItemButton>();
    if (item == nullptr) continue;
    const int id = item->GetId();
    // An id outside the table or taken already would leave the item unreachable or hide another:
    // say which list and which child, and leave it out.
    if (id < 0 || static_cast<size_t>(id) >= slots) {
      platform::Log::DiagError("CScrollView '" + ViewName + "': item '" + child->Path() + "' has Id " +
                               std::to_string(id) + ", outside 0.." + std::to_string(slots - 1) +
                               " (one per child of Content); it is left out");
      continue;
    }
    if (Items[static_cast<size_t>(id)]) {
      platform::Log::DiagError("Duplicate button Id: " + std::to_string(id) + " , on tab: " + ViewName + " ('" +
                               child->Path() + "' is left out; '" +
                               Items[static_cast<size_t>(id)]->GetSceneObject().Path() + "' keeps the id)");
      continue;
    }
    Items[static_cast<size_t>(id)] = item;
  }
}

CMenuItemButton* CScrollView::ItemAt(int item) {
  const auto& items = GetItems();
  if (item < 0 || static_cast<size_t>(item) >= items.size()) return nullptr;
  return items[static_cast<size_t>(item)].Get();
}

void CScrollView::AddOnItemClickedCallbacks() {
  for (const platform::Ref<CMenuItemButton>& slot : GetItems()) {
    CMenuItemButton* item = slot.Get();
    if (item == nullptr) continue;
    item->SetOnButtonClickedCallback([self = platform::Ref<CScrollView>(this)](int id) {
      if (CScrollView* view = self.Get()) view->OnItemClickedHandler(id);
    });
  }
}

void CScrollView::SetSelectedItem(int item) {
  SelectedItem = item;
  if (CMenuItemButton* selected = ItemAt(item)) selected->SetSelected(true);
}

void CScrollView::OnItemClickedHandler(int item) {
  if (CMenuItemButton* before = ItemAt(SelectedItem)) before->SetSelected(false);
  SelectedItem = item;
  if (CMenuItemButton* now = ItemAt(SelectedItem)) now->SetSelected(true);
  OnItemSelected.Invoke(SelectedItem);
  platform::Log::Info(ViewName + " " + std::to_string(item) + " clicked.");
}

void CScrollView::Show() { GetSceneObject().SetActive(true); }
void CScrollView::Hide() { GetSceneObject().SetActive(false); }
