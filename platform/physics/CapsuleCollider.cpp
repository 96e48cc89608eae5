#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "platform/core/Log.h"

namespace platform {
namespace {
bool Positive(float v) { return std::isfinite(v) && v > 0.0f; }
}  // namespace

void CapsuleCollider::SetRadius(float radius) {
  if (!Positive(radius)) {
    ReportInvalid("Radius", NumberText(radius), "the radius as it was");
    return;
  }
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  if (!std::isfinite(height) || height < 0.0f) {
    ReportInvalid("Height", NumberText(height), "the height as it was");
    return;
  }
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(Axis axis) {
  direction_ = static_cast<Axis>(AxisIndex(axis));
  ShapeChanged();
}

void CapsuleCollider::ValidateShapeFields() {
  if (!Positive(radius_)) {
    ReportAuthoredInvalid("Radius", NumberText(radius_), "0.5");
    radius_ = 0.5f;
  }
  if (!std::isfinite(height_) || height_ < 0.0f) {
    ReportAuthoredInvalid("Height", NumberText(height_), "2");
    height_ = 2.0f;
  }
  if (AxisIndex(direction_) != static_cast<int>(direction_)) {
    ReportAuthoredInvalid("Direction", std::to_string(static_cast<int>(direction_)), "Y");
    direction_ = Axis::Y;
  }
}

ColliderShape CapsuleCollider::Shape(glm::vec3 scale) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.axis = AxisIndex(direction_);
  float across, along;
  AxisScales(scale, s.axis, across, along);
  s.radius = radius_ * across;
  // Height includes both caps: height 2 and radius 0.5 at scale 1 leave 0.5. A height of 0.5 would
  // give -0.25, so it becomes 0 and the capsule is a sphere.
  s.half_height = std::max(0.0f, 0.5f * height_ * along - s.radius);
  s.offset = ScaledCenter(scale);
  return s;
}

}  // namespace platform
