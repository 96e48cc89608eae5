#pragma once
// An on-screen joystick: a press on it (its background, or any graphic below it) grabs the
// handle, which follows the pointer within the background's circle; the direction is the
// handle's offset from the centre over the radius, each axis in -1..1 (inside DeadZone it reads
// zero). Letting go returns the handle to the centre. ShowGraphics shows or hides the background
// and handle images without turning the joystick off.
#include <glm/vec2.hpp>

#include "platform/core/Object.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

class Joystick final : public PointerHandler {
  DP_COMPONENT(Joystick)

  template <class V>
  void Visit(V& v) {
    v("Background", background_);
    v("Handle", handle_);
    v("HandleRange", handle_range_);
    v("DeadZone", dead_zone_);
    v("ShowGraphics", show_graphics_);
  }

  void Awake() override;
  void OnDisable() override;

  glm::vec2 Direction() const { return direction_; }
  float Horizontal() const { return direction_.x; }
  float Vertical() const { return direction_.y; }
  bool IsHeld() const { return held_; }

  bool ShowGraphics() const { return show_graphics_; }
  void SetShowGraphics(bool show);
  RectTransform* Background() const { return background_.Get(); }
  void SetBackground(RectTransform* r) { background_ = r; }
  RectTransform* Handle() const { return handle_.Get(); }
  void SetHandle(RectTransform* r) { handle_ = r; }
  float HandleRange() const { return handle_range_; }
  void SetHandleRange(float r) { handle_range_ = r; }
  float DeadZone() const { return dead_zone_; }
  void SetDeadZone(float d) { dead_zone_ = d; }

  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e, bool over) override;
  void OnPointerCancel() override;

 private:
  void Follow(glm::vec2 screen);
  void Reset();
  void ApplyGraphics();

  Ref<RectTransform> background_;
  Ref<RectTransform> handle_;
  float handle_range_ = 1.0f;
  float dead_zone_ = 0.0f;
  bool show_graphics_ = true;
  glm::vec2 direction_{0.0f};
  bool held_ = false;
};

}  // namespace platform::ui
