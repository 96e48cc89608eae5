#pragma once
// A scroll view: dragging moves Content (a child of Viewport, by default the scroll view's own
// rectangle) along the enabled axes. Clamped keeps the content covering the viewport; Elastic
// lets it be pulled past the ends and springs back; Unrestricted does neither. With Inertia the
// content glides on after a release, slowing by DecelerationRate per second. A press on a button
// inside that moves more than a few pixels becomes a drag of the scroll view (the button does not
// click). Put a RectMask on the viewport to clip the content.
#include <glm/vec2.hpp>

#include "platform/core/Object.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

enum class ScrollMovement : int32_t { Unrestricted, Elastic, Clamped };

class ScrollRect final : public PointerHandler {
  DP_COMPONENT(ScrollRect)

  template <class V>
  void Visit(V& v) {
    v("Content", content_);
    v("Viewport", viewport_);
    v("Horizontal", horizontal_);
    v("Vertical", vertical_);
    v("MovementType", movement_);
    v("Elasticity", elasticity_);
    v("Inertia", inertia_);
    v("DecelerationRate", deceleration_rate_);
  }

  void Awake() override;
  void LateUpdate() override;

  RectTransform* Content() const { return content_.Get(); }
  void SetContent(RectTransform* r) { content_ = r; }
  RectTransform* Viewport() const { return viewport_.Get(); }
  void SetViewport(RectTransform* r) { viewport_ = r; }
  bool Horizontal() const { return horizontal_; }
  void SetHorizontal(bool on) { horizontal_ = on; }
  bool Vertical() const { return vertical_; }
  void SetVertical(bool on) { vertical_ = on; }
  ScrollMovement MovementType() const { return movement_; }
  void SetMovementType(ScrollMovement m) { movement_ = m; }
  bool Inertia() const { return inertia_; }
  void SetInertia(bool on) { inertia_ = on; }
  glm::vec2 Velocity() const { return velocity_; }
  void StopMovement() { velocity_ = glm::vec2(0.0f); }

  // 0 at the left / bottom end, 1 at the right / top end, per axis.
  glm::vec2 NormalizedPosition();
  void SetNormalizedPosition(glm::vec2 p);

  bool TakesDrags() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e, bool over) override;
  void OnPointerCancel() override { dragging_ = false; }

 private:
  RectTransform* View() const;
  // How far the content must move (viewport local units) to cover the viewport again.
  glm::vec2 Overshoot();
  void Move(glm::vec2 delta);

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool horizontal_ = false;
  bool vertical_ = true;
  ScrollMovement movement_ = ScrollMovement::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float deceleration_rate_ = 0.135f;

  bool dragging_ = false;
  glm::vec2 velocity_{0.0f};
  glm::vec2 drag_delta_{0.0f};  // moved since the last LateUpdate
};

}  // namespace platform::ui
