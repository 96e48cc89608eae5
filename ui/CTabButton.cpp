#include "ui/CTabButton.h"

void CTabButton::SetInteractable(bool interactable) {
  if (platform::SceneObject* selected = SelectedImage.Get()) {
    selected->SetActive(!interactable);
    if (platform::SceneObject* normal = DefaultImage.Get()) normal->SetActive(interactable);
  }
  if (platform::ui::Button* b = GetButton()) b->SetInteractable(interactable);
}
