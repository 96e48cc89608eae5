#pragma once
// A component that takes presses of the primary pointer. The interface's pointer routing sends a
// press to the handler nearest above the top-most graphic under the pointer (a graphic with
// RaycastTarget, not under a canvas group that lets presses through). That handler keeps the
// press until the release, even when the pointer leaves it.
#include <glm/vec2.hpp>

#include "platform/ui/UiElement.h"

namespace platform::ui {

struct PointerEvent {
  glm::vec2 position{0.0f};        // screen pixels, now
  glm::vec2 press_position{0.0f};  // where the press began
  glm::vec2 delta{0.0f};           // since the previous event of this press
};

class PointerHandler : public UiElement {
 public:
  uint32_t UiRoles() const override { return kRolePointer; }

  // Whether a press may start on it now; `groups_interactable` says whether the canvas groups
  // above allow it.
  virtual bool AcceptsPress(bool groups_interactable) const {
    (void)groups_interactable;
    return IsActiveAndEnabled();
  }
  // Scroll views: a press on a button inside them that turns into a drag comes to them.
  virtual bool TakesDrags() const { return false; }

  virtual void OnPointerDown(const PointerEvent& e) { (void)e; }
  virtual void OnDrag(const PointerEvent& e) { (void)e; }
  // `over`: released over this handler.
  virtual void OnPointerUp(const PointerEvent& e, bool over) {
    (void)e;
    (void)over;
  }
  // While pressed: the pointer moved onto or off the handler.
  virtual void OnPointerOver(bool over) { (void)over; }
  // The press was handed to a scroll view; no release will come.
  virtual void OnPointerCancel() {}
  // Once per routed or drawn frame with the canvas groups' verdict, for visual state.
  virtual void RefreshVisual(bool groups_interactable) { (void)groups_interactable; }
};

}  // namespace platform::ui
