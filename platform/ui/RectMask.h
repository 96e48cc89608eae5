#pragma once
// Clips everything below it (its own graphics included) to its rectangle, and presses outside
// that rectangle do not reach them. Clipping is by the rectangle's screen-aligned box, which is
// exact for unrotated widgets (scroll views, lists).
#include "platform/ui/UiElement.h"

namespace platform::ui {

class RectMask final : public UiElement {
  DP_COMPONENT(RectMask)
  uint32_t UiRoles() const override { return kRoleMask; }
};

}  // namespace platform::ui
