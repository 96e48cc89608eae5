#pragma once
// The base of the toolkit's components. The canvas walk visits every object of a canvas each
// frame; one cast to UiElement and a look at its roles tells it what a component takes part in,
// instead of a cast per role.
#include <cstdint>

#include "platform/core/Component.h"

namespace platform::ui {

enum UiRole : uint32_t {
  kRoleGraphic = 1u << 0,        // draws (Graphic)
  kRolePointer = 1u << 1,        // receives pointer presses (PointerHandler)
  kRoleGroup = 1u << 2,          // CanvasGroup
  kRoleMask = 1u << 3,           // RectMask
  kRoleEffect = 1u << 4,         // Shadow and Outline
  kRoleLayoutGroup = 1u << 5,    // lays out its children
  kRoleSizeFitter = 1u << 6,     // sizes its own rectangle
  kRoleLayoutElement = 1u << 7,  // LayoutElement overrides
};

class UiElement : public Component {
 public:
  virtual uint32_t UiRoles() const = 0;
};

}  // namespace platform::ui
