#include "platform/core/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/SceneObject.h"

namespace platform {
namespace {
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

// fmod keeps the sign of its input, so -90 stays -90 and becomes 270 here.
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;
  // Values a hair below zero wrap to 360 after rounding; keep them at 0.
  if (d > 359.9999f) d = 0.0f;
  return d;
}
}  // namespace

glm::quat QuatFromEuler(glm::vec3 degrees) {
  // Applied about Z first, then X, then Y: q = qy * qx * qz.
  glm::quat qx = glm::angleAxis(degrees.x * kDegToRad, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(degrees.y * kDegToRad, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(degrees.z * kDegToRad, glm::vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

glm::vec3 EulerFromQuat(glm::quat q) {
  q = glm::normalize(q);
  // The rotation matrix of Ry * Rx * Rz; m[col][row] in glm.
  glm::mat3 m = glm::mat3_cast(q);
  float sx = -m[2][1];  // row 1, col 2: -sin(x)
  // Rounding can push the sine just past 1, where asin would return NaN.
  sx = sx > 1.0f ? 1.0f : (sx < -1.0f ? -1.0f : sx);
  float x = std::asin(sx);
  float y, z;
  // Both atan2 calls use terms multiplied by cos(x), which vanish as x nears 90 or -90 degrees and
  // leave y and z undefined.
  if (std::fabs(sx) < 0.9999999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put all of the remaining turn into y.
    z = 0.0f;
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

glm::quat QuatAngleAxis(float degrees, glm::vec3 axis) {
  float len = glm::length(axis);
  // A zero axis gives no turn; any other length is accepted, since the axis is normalized below.
  if (len < 1e-12f) return glm::quat(1, 0, 0, 0);
  return glm::angleAxis(degrees * kDegToRad, axis / len);
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
  float len = glm::length(forward);
  if (len < 1e-12f) return glm::quat(1, 0, 0, 0);
  glm::vec3 f = forward / len;
  // Up cross forward gives +x: (0,1,0) x (0,0,1) = (1,0,0).
  glm::vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Looking straight along the up hint: any right axis perpendicular to f serves.
    r = glm::cross(glm::vec3(0, 0, 1), f);
    // Reached when forward and the up hint both lie along z, so the first substitute is parallel
    // too.
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(1, 0, 0), f);
  }
  r = glm::normalize(r);
  glm::vec3 u = glm::cross(f, r);
  // The columns are where the x, y and z axes end up.
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

float QuatAngle(glm::quat a, glm::quat b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped. For rotations 90
  // degrees apart it is about 0.7071, whose acos is 45 degrees, doubled below.
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  if (d > 1.0f) d = 1.0f;
  return 2.0f * std::acos(d) * kRadToDeg;
}

Transform* Transform::Parent() const {
  SceneObject* p = owner_.Parent();
  return p ? &p->GetTransform() : nullptr;
}

glm::vec3 Transform::Position() const {
  const Transform* p = Parent();
  return p ? p->TransformPoint(local_position_) : local_position_;
}

void Transform::SetPosition(glm::vec3 pos) {
  const Transform* p = Parent();
  local_position_ = p ? p->InverseTransformPoint(pos) : pos;
  Changed();
}

glm::quat Transform::Rotation() const {
  const Transform* p = Parent();
  return p ? glm::normalize(p->Rotation() * local_rotation_) : local_rotation_;
}

void Transform::SetRotation(glm::quat q) {
  q = glm::normalize(q);
  const Transform* p = Parent();
  local_rotation_ = p ? glm::normalize(glm::inverse(p->Rotation()) * q) : q;
  Changed();
}

void Transform::SetPositionAndRotation(glm::vec3 pos, glm::quat q) {
  q = glm::normalize(q);
  const Transform* p = Parent();
  if (p) {
    local_position_ = p->InverseTransformPoint(pos);
    local_rotation_ = glm::normalize(glm::inverse(p->Rotation()) * q);
  } else {
    local_position_ = pos;
    local_rotation_ = q;
  }
  Changed();
}

glm::vec3 Transform::LossyScale() const {
  const Transform* p = Parent();
  return p ? p->LossyScale() * local_scale_ : local_scale_;
}

glm::mat4 Transform::LocalToWorldMatrix() const {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), local_position_) * glm::mat4_cast(local_rotation_) *
                    glm::scale(glm::mat4(1.0f), local_scale_);
  const Transform* p = Parent();
  return p ? p->LocalToWorldMatrix() * local : local;
}

glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

glm::vec3 Transform::TransformPoint(glm::vec3 p) const {
  // Scale, then rotation, then offset; the parent repeats this on the result. Under an unrotated
  // parent at (10,0,0) with scale 2, the origin of a child at local (1,0,0) lands at (12,0,0).
  glm::vec3 v = local_position_ + local_rotation_ * (local_scale_ * p);
  const Transform* parent = Parent();
  return parent ? parent->TransformPoint(v) : v;
}

namespace {
glm::vec3 SafeDivide(glm::vec3 v, glm::vec3 s) {
  // An axis scaled to zero cannot be undone; it yields 0 instead of infinity or NaN.
  auto div = [](float a, float b) { return std::fabs(b) < 1e-20f ? 0.0f : a / b; };
  return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}
}  // namespace

glm::vec3 Transform::InverseTransformPoint(glm::vec3 p) const {
  const Transform* parent = Parent();
  // The outermost parent is undone first, then this object's offset, rotation and scale, the
  // reverse of TransformPoint.
  glm::vec3 local = parent ? parent->InverseTransformPoint(p) : p;
  return SafeDivide(glm::inverse(local_rotation_) * (local - local_position_), local_scale_);
}

glm::vec3 Transform::TransformVector(glm::vec3 v) const {
  glm::vec3 r = local_rotation_ * (local_scale_ * v);
  const Transform* parent = Parent();
  return parent ? parent->TransformVector(r) : r;
}

glm::vec3 Transform::InverseTransformVector(glm::vec3 v) const {
  const Transform* parent = Parent();
  glm::vec3 local = parent ? parent->InverseTransformVector(v) : v;
  return SafeDivide(glm::inverse(local_rotation_) * local, local_scale_);
}

void Transform::Translate(glm::vec3 delta, Space space) {
  if (space == Space::Self) delta = Rotation() * delta;
  SetPosition(Position() + delta);
}

void Transform::Rotate(glm::vec3 euler_degrees, Space space) {
  glm::quat q = QuatFromEuler(euler_degrees);
  if (space == Space::Self) {
    local_rotation_ = glm::normalize(local_rotation_ * q);
    Changed();
  } else {
    SetRotation(q * Rotation());
  }
}

void Transform::Rotate(glm::vec3 axis, float degrees, Space space) {
  glm::quat q = QuatAngleAxis(degrees, axis);
  if (space == Space::Self) {
    local_rotation_ = glm::normalize(local_rotation_ * q);
    Changed();
  } else {
    SetRotation(q * Rotation());
  }
}

void Transform::RotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
  glm::quat q = QuatAngleAxis(degrees, axis);
  SetPositionAndRotation(point + q * (Position() - point), q * Rotation());
}

// ---- Watching ----

TransformWatcher::~TransformWatcher() {
  if (watching_) watching_->Unwatch(*this);
}

Transform::~Transform() {
  while (watchers_) Unwatch(*watchers_);
}

void Transform::Watch(TransformWatcher& w) {
  if (w.watching_ == this) return;
  if (w.watching_) w.watching_->Unwatch(w);
  if (!watchers_) ++watched_transforms_;
  w.next_ = watchers_;
  watchers_ = &w;
  w.watching_ = this;
}

void Transform::Unwatch(TransformWatcher& w) {
  if (w.watching_ != this) return;
  for (TransformWatcher** link = &watchers_; *link; link = &(*link)->next_) {
    if (*link != &w) continue;
    *link = w.next_;
    break;
  }
  w.next_ = nullptr;
  w.watching_ = nullptr;
  if (!watchers_) --watched_transforms_;
}

void Transform::NotifyWatchers() {
  for (TransformWatcher* w = watchers_; w;) {
    TransformWatcher* next = w->next_;  // a watcher may stop watching when told
    w->PlacementChanged();
    w = next;
  }
}

void Transform::NotifySubtree() {
  NotifyWatchers();
  for (SceneObject* child : owner_.Children()) child->GetTransform().NotifySubtree();
}

void Transform::LookAt(glm::vec3 target, glm::vec3 up) { SetRotation(LookRotation(target - Position(), up)); }

}  // namespace platform
