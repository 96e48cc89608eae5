#include "platform/ui/Button.h"

namespace platform::ui {

void Button::Click() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  ++clicks_;
  NotifyClickListener();
  on_click_.Invoke(*this, "OnClick");
}

void Button::OnPointerUp(const PointerEvent& e, bool over) {
  Selectable::OnPointerUp(e, over);
  if (over) Click();
}

}  // namespace platform::ui
