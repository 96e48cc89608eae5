#pragma once
// One item of a menu list: a CButton with the item's picture, a marker shown while it is the
// selected item, and a locked or unlocked look.
#include <memory>

#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RawImage.h"
#include "ui/CButton.h"

class CMenuItemButton : public CButton {
  DP_COMPONENT(CMenuItemButton)

  bool Unlocked = true;
  platform::Ref<platform::ui::RawImage> ItemImage;
  platform::Ref<platform::SceneObject> SelectedImage;
  platform::Ref<platform::SceneObject> UnlockedImage;
  platform::Ref<platform::SceneObject> LockedImage;

  template <class V>
  void Visit(V& v) {
    CButton::Visit(v);
    v("Unlocked", Unlocked);
    v("ItemImage", ItemImage);
    v("SelectedImage", SelectedImage);
    v("UnlockedImage", UnlockedImage);
    v("LockedImage", LockedImage);
  }

  // The unlocked look (UnlockedImage shown, LockedImage hidden) or the locked one.
  void SetUnlocked(bool unlocked);
  void SetInteractable(bool interactable);
  void SetSelected(bool selected);
  // The picture of ItemImage (nullptr without one).
  std::shared_ptr<platform::ui::Sprite> GetTexture() const;
};
