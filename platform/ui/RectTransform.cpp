/*
 * Derives a widget's size, rectangle and anchored position from its chain of parents. Reconcile is
 * the centre: it compares the present anchor reference with the one last recorded and shifts the
 * Transform by the difference, so the anchor and pivot setters call it before and after their
 * change. PropagateToChildren carries a change downward, and WorldCorners settles the ancestors
 * before it measures.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>

#include "platform/core/Transform.h"

namespace platform::ui {

void RectTransform::Awake() {
  // Applies a scene file's anchored position now that the parent is known.
  if (!std::isnan(authored_position_.x)) Reconcile();
}

RectTransform* RectTransform::ParentRect() const {
  SceneObject* p = GetSceneObject().Parent();
  if (p == nullptr) return nullptr;
  // The remembered component serves while the parent is the same and the component still exists; a
  // parent without a RectTransform is searched again on each call.
  if (p == parent_seen_)
    if (RectTransform* rt = parent_rect_.Get()) return rt;
  parent_seen_ = p;
  parent_rect_ = p->GetComponent<RectTransform>();
  return parent_rect_.Get();
}

glm::vec2 RectTransform::Size() const {
  const RectTransform* p = ParentRect();
  glm::vec2 parent_size = p ? p->Size() : glm::vec2(0.0f);
  // Equal anchors cancel the parent's size and leave the delta. Anchors 0 and 1 under a parent 400
  // wide with a delta of -20 give 380.
  return (anchor_max_ - anchor_min_) * parent_size + size_delta_;
}

Rect RectTransform::GetRect() const {
  glm::vec2 s = Size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

glm::vec2 RectTransform::AnchorReference() const {
  const RectTransform* p = ParentRect();
  if (p == nullptr) return glm::vec2(0.0f);
  Rect pr = p->GetRect();
  glm::vec2 lo = pr.Min() + anchor_min_ * pr.Size();
  glm::vec2 hi = pr.Min() + anchor_max_ * pr.Size();
  return glm::mix(lo, hi, pivot_);
}

// Records the present reference without moving the Transform, so whatever local position it holds
// becomes the anchored position.
void RectTransform::MarkReconciled() {
  SceneObject* p = GetSceneObject().Parent();
  reconciled_ = true;
  reconciled_parent_ = p ? p->GetHandle() : Handle{};
  reconciled_reference_ = AnchorReference();
}

void RectTransform::Reconcile() {
  Transform& t = GetTransform();
  // NaN in x means nothing is waiting. Resetting to NaN after use keeps later calls from placing
  // the widget again.
  if (!std::isnan(authored_position_.x)) {
    glm::vec3 lp = t.LocalPosition();
    glm::vec2 ref = AnchorReference();
    t.SetLocalPosition({authored_position_.x + ref.x, authored_position_.y + ref.y, lp.z});
    authored_position_ = glm::vec2(std::numeric_limits<float>::quiet_NaN());
    MarkReconciled();
    return;
  }
  SceneObject* p = GetSceneObject().Parent();
  Handle parent = p ? p->GetHandle() : Handle{};
  if (!reconciled_ || !(parent == reconciled_parent_)) {
    // New to this parent: the Transform's placement is what the caller asked for.
    MarkReconciled();
    return;
  }
  glm::vec2 ref = AnchorReference();
  // With both anchors at 1 and a centred parent growing from 400 to 500 wide, the reference goes
  // from 200 to 250 and local x moves by 50.
  if (ref != reconciled_reference_) {
    glm::vec3 lp = t.LocalPosition();
    glm::vec2 d = ref - reconciled_reference_;
    t.SetLocalPosition({lp.x + d.x, lp.y + d.y, lp.z});
    reconciled_reference_ = ref;
  }
}

void RectTransform::SetAnchorMin(glm::vec2 a) { SetAnchors(a, anchor_max_); }
void RectTransform::SetAnchorMax(glm::vec2 a) { SetAnchors(anchor_min_, a); }

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
  // In line with the old anchors first, so that the reconcile after keeps the anchored position.
  Reconcile();
  anchor_min_ = min;
  anchor_max_ = max;
  Reconcile();
  PropagateToChildren();
}

void RectTransform::SetPivot(glm::vec2 p) {
  // Settles any parent change under the old pivot, so the second call measures the effect of the
  // new pivot alone.
  Reconcile();
  pivot_ = p;
  Reconcile();
  PropagateToChildren();
}

void RectTransform::SetSizeDelta(glm::vec2 s) {
  if (s == size_delta_) return;
  // No Reconcile is needed for the widget itself, because its anchor reference does not depend on
  // its own size.
  size_delta_ = s;
  PropagateToChildren();
}

void RectTransform::PropagateToChildren() {
  for (SceneObject* c : GetSceneObject().Children()) {
    RectTransform* rt = c->GetComponent<RectTransform>();
    // The walk ends at an object without a rectangle, since its children find no ParentRect and
    // their reference stays zero.
    if (rt == nullptr) continue;
    rt->Reconcile();
    // A stretching child changed size with this one: its own children move too.
    if (rt->anchor_min_ != rt->anchor_max_) rt->PropagateToChildren();
  }
}

glm::vec2 RectTransform::AnchoredPosition() {
  Reconcile();
  glm::vec3 lp = GetTransform().LocalPosition();
  return glm::vec2(lp.x, lp.y) - reconciled_reference_;
}

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
  // Drops a scene file position still waiting, which the next Reconcile would otherwise write over
  // this one.
  authored_position_ = glm::vec2(std::numeric_limits<float>::quiet_NaN());
  MarkReconciled();
  Transform& t = GetTransform();
  glm::vec3 lp = t.LocalPosition();
  t.SetLocalPosition({p.x + reconciled_reference_.x, p.y + reconciled_reference_.y, lp.z});
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = static_cast<int>(axis);
  const RectTransform* p = ParentRect();
  float parent_size = p ? p->Size()[i] : 0.0f;
  // Under a parent 400 wide with anchors 0 and 1, a wanted size of 300 needs a delta of -100.
  float d = size - (anchor_max_[i] - anchor_min_[i]) * parent_size;
  if (d == size_delta_[i]) return;
  size_delta_[i] = d;
  PropagateToChildren();
}

void RectTransform::PlaceAlongAxis(Axis axis, float min_edge, float size) {
  // Must come before the write below: a reference shift still owed would be added to the new
  // position by a later Reconcile.
  Reconcile();
  int i = static_cast<int>(axis);
  SetSizeWithCurrentAnchors(axis, size);
  Transform& t = GetTransform();
  glm::vec3 lp = t.LocalPosition();
  // An edge at 10 with size 100 and pivot 0.5 puts the pivot at 60.
  lp[i] = min_edge + pivot_[i] * size;
  t.SetLocalPosition(lp);
}

void RectTransform::SetLocalAlongAxis(Axis axis, float local) {
  Reconcile();
  Transform& t = GetTransform();
  glm::vec3 lp = t.LocalPosition();
  lp[static_cast<int>(axis)] = local;
  t.SetLocalPosition(lp);
}

// Climbing from the nearest parent upward is enough, because each reference depends on sizes,
// anchors and pivots and not on the ancestors' positions.
std::array<glm::vec3, 4> RectTransform::WorldCorners() {
  // Ancestors first: their positions may still owe a reconcile.
  for (RectTransform* p = ParentRect(); p != nullptr; p = p->ParentRect()) p->Reconcile();
  Reconcile();
  Rect r = GetRect();
  glm::mat4 m = GetTransform().LocalToWorldMatrix();
  auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
  return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height), at(r.x + r.width, r.y)};
}

Rect RectTransform::ScreenRect() {
  auto c = WorldCorners();
  glm::vec2 lo(c[0]), hi(c[0]);
  for (const glm::vec3& p : c) {
    lo = glm::min(lo, glm::vec2(p));
    hi = glm::max(hi, glm::vec2(p));
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

glm::vec2 RectTransform::ScreenCenter() {
  auto c = WorldCorners();
  // Corners 0 and 2 are opposite, so their mean is the centre even when the widget is rotated.
  return 0.5f * (glm::vec2(c[0]) + glm::vec2(c[2]));
}

RectTransform& EnsureRectTransform(SceneObject& object) {
  if (RectTransform* rt = object.GetComponent<RectTransform>()) return *rt;
  return object.AddComponent<RectTransform>();
}

}  // namespace platform::ui
