/*
 * Moves a content rectangle within a view by dragging, gliding and springing back. OnDrag shifts
 * the content and sums the movement in drag_delta_; LateUpdate turns that sum into a velocity
 * during the drag, and afterwards spends the velocity or closes the overshoot. Distances are
 * measured in the view's local units, and Move turns them into world space.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace platform::ui {
namespace {
struct Bounds {
  glm::vec2 lo, hi;
  glm::vec2 Size() const { return hi - lo; }
};

// Boxing all four transformed corners also covers content rotated or scaled against the view.
Bounds ContentInView(RectTransform& content, RectTransform& view) {
  auto corners = content.WorldCorners();
  Bounds b{glm::vec2(1e30f), glm::vec2(-1e30f)};
  for (const glm::vec3& c : corners) {
    glm::vec2 p(view.GetTransform().InverseTransformPoint(c));
    b.lo = glm::min(b.lo, p);
    b.hi = glm::max(b.hi, p);
  }
  return b;
}
}  // namespace

void ScrollRect::Awake() { EnsureRectTransform(GetSceneObject()); }

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport_.Get()) return v;
  return GetSceneObject().GetComponent<RectTransform>();
}

glm::vec2 ScrollRect::Overshoot() {
  RectTransform* content = content_.Get();
  RectTransform* view = View();
  if (content == nullptr || view == nullptr) return glm::vec2(0.0f);
  // Called for its side effect: it brings the view and its ancestors in line before the view's
  // transform is used.
  view->WorldCorners();
  Bounds c = ContentInView(*content, *view);
  Rect vr = view->GetRect();
  Bounds v{vr.Min(), vr.Max()};
  glm::vec2 off(0.0f);
  for (int i = 0; i < 2; ++i) {
    if ((i == 0 && !horizontal_) || (i == 1 && !vertical_)) continue;
    // For a view from -100 to 100 and content from -80 to 220, the offset is -20, which closes the
    // gap at the low end.
    if (c.Size()[i] <= v.Size()[i])
      off[i] = i == 1 ? v.hi.y - c.hi.y : v.lo.x - c.lo.x;  // shorter than the view: keep it at the top / left
    else if (c.lo[i] > v.lo[i])
      off[i] = v.lo[i] - c.lo[i];
    else if (c.hi[i] < v.hi[i])
      off[i] = v.hi[i] - c.hi[i];
  }
  return off;
}

void ScrollRect::Move(glm::vec2 delta) {
  RectTransform* content = content_.Get();
  RectTransform* view = View();
  if (content == nullptr || view == nullptr || delta == glm::vec2(0.0f)) return;
  // Settles any reference shift still owed, which would otherwise be added on top of this move
  // later.
  content->WorldCorners();
  Transform& t = content->GetTransform();
  t.SetPosition(t.Position() + view->GetTransform().TransformVector({delta.x, delta.y, 0.0f}));
}

glm::vec2 ScrollRect::NormalizedPosition() {
  RectTransform* content = content_.Get();
  RectTransform* view = View();
  if (content == nullptr || view == nullptr) return glm::vec2(0.0f);
  Bounds c = ContentInView(*content, *view);
  Rect vr = view->GetRect();
  glm::vec2 out(0.0f);
  for (int i = 0; i < 2; ++i) {
    float range = c.Size()[i] - vr.Size()[i];
    // Content 300 long in a view of 200 has a range of 100; with its low edge 25 below the view's,
    // the result is 0.25. Content that fits reports the left or top end.
    out[i] = range > 0.0f ? (vr.Min()[i] - c.lo[i]) / range : (i == 1 ? 1.0f : 0.0f);
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
  RectTransform* content = content_.Get();
  RectTransform* view = View();
  if (content == nullptr || view == nullptr) return;
  Bounds c = ContentInView(*content, *view);
  Rect vr = view->GetRect();
  glm::vec2 delta(0.0f);
  for (int i = 0; i < 2; ++i) {
    float range = c.Size()[i] - vr.Size()[i];
    // Solves NormalizedPosition's formula for the content's low edge; p is not clamped, and an
    // axis without range stays put.
    if (range > 0.0f) delta[i] = (vr.Min()[i] - p[i] * range) - c.lo[i];
  }
  Move(delta);
  velocity_ = glm::vec2(0.0f);
}

void ScrollRect::OnPointerDown(const PointerEvent&) {
  dragging_ = true;
  velocity_ = glm::vec2(0.0f);
  drag_delta_ = glm::vec2(0.0f);
}

void ScrollRect::OnDrag(const PointerEvent& e) {
  RectTransform* view = View();
  if (!dragging_ || view == nullptr) return;
  // The event's delta is in screen pixels, so it is converted for the content to keep pace with
  // the pointer under a scaled canvas.
  glm::vec2 d(view->GetTransform().InverseTransformVector({e.delta.x, e.delta.y, 0.0f}));
  if (!horizontal_) d.x = 0.0f;
  if (!vertical_) d.y = 0.0f;
  if (movement_ == ScrollMovement::Elastic) {
    // Pulled past an end, the content follows ever more reluctantly.
    glm::vec2 off = Overshoot();
    Rect vr = view->GetRect();
    // Pulled 50 past the end of a view 200 long, the factor is 0.5 * (1 - 50 / 200) = 0.375; it
    // reaches zero at a full view length.
    for (int i = 0; i < 2; ++i)
      if (off[i] != 0.0f && vr.Size()[i] > 0.0f) d[i] *= 0.5f * std::max(0.0f, 1.0f - std::abs(off[i]) / vr.Size()[i]);
  }
  Move(d);
  if (movement_ == ScrollMovement::Clamped) Move(Overshoot());
  drag_delta_ += d;
}

void ScrollRect::OnPointerUp(const PointerEvent&, bool) { dragging_ = false; }

void ScrollRect::LateUpdate() {
  const float dt = platform::Time::UnscaledDeltaTime();
  // The negated test refuses NaN as well as zero, and the division by dt below needs a positive
  // value.
  if (!(dt > 0.0f)) return;
  if (dragging_) {
    // At a dt of 0.02 a fifth of the newest speed is blended in, so holding still before the
    // release lets the velocity die down.
    velocity_ = glm::mix(velocity_, drag_delta_ / dt, std::min(dt * 10.0f, 1.0f));
    drag_delta_ = glm::vec2(0.0f);
    return;
  }
  if (content_.Get() == nullptr) return;
  glm::vec2 off = Overshoot();
  glm::vec2 step(0.0f);
  for (int i = 0; i < 2; ++i) {
    if (movement_ == ScrollMovement::Elastic && off[i] != 0.0f) {
      // The exponential makes the spring independent of frame rate: a dt equal to elasticity_
      // closes about 63 percent of the gap. The floor avoids dividing by zero.
      step[i] = off[i] * (1.0f - std::exp(-dt / std::max(elasticity_, 1e-3f)));
      velocity_[i] = 0.0f;
    } else if (inertia_) {
      // The rate is the share of speed kept after one second, so 0.135 leaves about 0.37 after
      // half a second.
      velocity_[i] *= std::pow(std::clamp(deceleration_rate_, 0.0f, 1.0f), dt);
      if (std::abs(velocity_[i]) < 1.0f) velocity_[i] = 0.0f;
      step[i] = velocity_[i] * dt;
    } else {
      velocity_[i] = 0.0f;
    }
  }
  Move(step);
  if (movement_ == ScrollMovement::Clamped) Move(Overshoot());
}

}  // namespace platform::ui
