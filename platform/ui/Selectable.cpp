/*
 * Tracks presses on a widget and tints its target graphic to match. Pointer callbacks set the
 * flags, and RefreshVisual turns the press and interactable states into a colour.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"

namespace platform::ui {

void Selectable::Awake() {
  // A target already assigned is kept.
  if (!target_graphic_) target_graphic_ = GetSceneObject().GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const { return interactable_ && GroupStateOf(GetSceneObject()).interactable; }

// The caller supplies the groups' verdict, where IsInteractable looks it up itself.
bool Selectable::AcceptsPress(bool groups_interactable) const {
  return IsActiveAndEnabled() && interactable_ && groups_interactable;
}

void Selectable::OnPointerDown(const PointerEvent&) {
  pressed_ = true;
  pointer_over_ = true;
}

void Selectable::OnPointerUp(const PointerEvent&, bool) {
  pressed_ = false;
  pointer_over_ = false;
}

// Without this, a widget disabled while held would come back still marked as pressed.
void Selectable::OnDisable() {
  pressed_ = false;
  pointer_over_ = false;
}

void Selectable::RefreshVisual(bool groups_interactable) {
  Graphic* g = target_graphic_.Get();
  if (g == nullptr || transition_ != SelectableTransition::ColorTint) return;
  // The disabled colour takes precedence over the pressed one.
  Rgba c = !(interactable_ && groups_interactable) ? colors_.DisabledColor
           : IsPressed()                            ? colors_.PressedColor
                                                    : colors_.NormalColor;
  // The first look is taken at once; later changes fade.
  g->SetTint(c * colors_.ColorMultiplier, visual_set_ ? colors_.FadeDuration : 0.0f);
  visual_set_ = true;
}

}  // namespace platform::ui
