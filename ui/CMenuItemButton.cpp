#include "ui/CMenuItemButton.h"

namespace {
void Show(const platform::Ref<platform::SceneObject>& o, bool shown) {
  if (platform::SceneObject* s = o.Get()) s->SetActive(shown);
}
}  // namespace

void CMenuItemButton::SetUnlocked(bool unlocked) {
  Unlocked = unlocked;
  Show(UnlockedImage, unlocked);
  Show(LockedImage, !unlocked);
}

void CMenuItemButton::SetInteractable(bool interactable) {
  if (platform::ui::Button* b = GetButton()) b->SetInteractable(interactable);
}

void CMenuItemButton::SetSelected(bool selected) { Show(SelectedImage, selected); }

std::shared_ptr<platform::ui::Sprite> CMenuItemButton::GetTexture() const {
  platform::ui::RawImage* image = ItemImage.Get();
  return image ? image->GetTexture() : nullptr;
}
