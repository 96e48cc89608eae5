#pragma once
// A scrolling list of menu items with one selected item. The items are the children of Content
// that carry a CMenuItemButton, kept at the index of their Id; the list subscribes to their
// clicks before its first frame and selects InitialItem. The scrolling itself is the engine's
// scroll view around Content.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "ui/CMenuItemButton.h"
#include "ui/MenuDelegates.h"

class CScrollView : public platform::Component {
  DP_COMPONENT(CScrollView)

  std::string ViewName;  // the list's name: the tab title and its log lines
  platform::Ref<platform::ui::RectTransform> Content;

  template <class V>
  void Visit(V& v) {
    v("ViewName", ViewName);
    v("Content", Content);
  }

  // Gives Content a size fitter (preferred height, free width) when it has none, so the content
  // grows with its items.
  void Awake() override;
  void Start() override;

  virtual void AddOnItemClickedCallbacks();
  // Marks `item` selected (its marker shown); the marker of the item selected before is left as it
  // is. An item with no slot is only remembered.
  virtual void SetSelectedItem(int item);

  void Show();
  void Hide();
  // Effective when called before the list's first frame.
  void SetInitialItem(int item) { InitialItem = item; }
  void SetOnItemSelectedCallback(OnItemSelectedDelegate callback) { OnItemSelected.Add(callback); }
  int GetSelectedItem() const { return SelectedItem; }
  // The item table, built on first use: one slot per child of Content, empty where no item has
  // that id.
  const std::vector<platform::Ref<CMenuItemButton>>& GetItems();
  // The item in slot `item`, or nullptr.
  CMenuItemButton* ItemAt(int item);

 protected:
  // Moves the marker to `item`, tells the subscribers and logs the click.
  virtual void OnItemClickedHandler(int item);
  void InitializeLists();

  std::vector<platform::Ref<CMenuItemButton>> Items;
  int32_t SelectedItem = 0;
  OnItemSelectedDelegate OnItemSelected;
  std::vector<platform::Ref<CMenuItemButton>> UnlockedItems;
  std::vector<platform::Ref<CMenuItemButton>> LockedItems;

 private:
  void BuildItems();
  int32_t InitialItem = 0;
  bool ItemsBuilt = false;
};
