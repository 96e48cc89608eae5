#include "platform/ui/Toggle.h"

#include "platform/ui/Button.h"

namespace platform::ui {

void Toggle::Awake() {
  Selectable::Awake();
  ShowCheckmark();
}

void Toggle::ShowCheckmark() {
  // Calls SetEnabled only on a difference, so repeated refreshes change nothing.
  if (Graphic* g = checkmark_.Get(); g != nullptr && g->IsEnabled() != is_on_) g->SetEnabled(is_on_);
}

void Toggle::SetCheckmark(Graphic* g) {
  checkmark_ = g;
  ShowCheckmark();
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  is_on_ = on;
  ShowCheckmark();
}

void Toggle::SetIsOn(bool on) {
  if (on == is_on_) return;
  SetIsOnWithoutNotify(on);
  on_value_changed_.Invoke(*this, "OnValueChanged", is_on_);
}

void Toggle::OnPointerUp(const PointerEvent& e, bool over) {
  Selectable::OnPointerUp(e, over);
  if (over && IsActiveAndEnabled() && IsInteractable()) {
    Button::NotifyClickListener();
    SetIsOn(!is_on_);
  }
}

void Toggle::RefreshVisual(bool groups_interactable) {
  Selectable::RefreshVisual(groups_interactable);
  ShowCheckmark();
}

}  // namespace platform::ui
