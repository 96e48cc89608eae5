#include "platform/physics/CylinderCollider.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "platform/core/Log.h"

namespace platform {
namespace {
bool Positive(float v) { return std::isfinite(v) && v > 0.0f; }
}  // namespace

void CylinderCollider::SetRadius(float radius) {
  if (!Positive(radius)) {
    ReportInvalid("Radius", NumberText(radius), "the radius as it was");
    return;
  }
  radius_ = radius;
  ShapeChanged();
}

void CylinderCollider::SetHeight(float height) {
  // Zero is refused here, though a capsule accepts it, because a cylinder has no caps to give it
  // thickness.
  if (!Positive(height)) {
    ReportInvalid("Height", NumberText(height), "the height as it was");
    return;
  }
  height_ = height;
  ShapeChanged();
}

void CylinderCollider::SetDirection(Axis axis) {
  // An unknown axis becomes Y without a report.
  direction_ = static_cast<Axis>(AxisIndex(axis));
  ShapeChanged();
}

void CylinderCollider::ValidateShapeFields() {
  if (!Positive(radius_)) {
    ReportAuthoredInvalid("Radius", NumberText(radius_), "0.5");
    radius_ = 0.5f;
  }
  if (!Positive(height_)) {
    ReportAuthoredInvalid("Height", NumberText(height_), "2");
    height_ = 2.0f;
  }
  if (AxisIndex(direction_) != static_cast<int>(direction_)) {
    ReportAuthoredInvalid("Direction", std::to_string(static_cast<int>(direction_)), "Y");
    direction_ = Axis::Y;
  }
}

ColliderShape CylinderCollider::Shape(glm::vec3 scale) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Cylinder;
  s.axis = AxisIndex(direction_);
  float across, along;
  AxisScales(scale, s.axis, across, along);
  // All three components get the radius, then the one along the axis is overwritten, so the order
  // matters. Radius 0.5, height 2, axis Y and scale (2, 3, 1) give (1, 3, 1).
  s.half_extents = glm::vec3(radius_ * across);
  s.half_extents[s.axis] = 0.5f * height_ * along;
  s.offset = ScaledCenter(scale);
  return s;
}

}  // namespace platform
