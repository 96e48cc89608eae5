#include "platform/physics/BoxCollider.h"

#include <cmath>

#include <glm/common.hpp>

namespace platform {
namespace {
bool ValidSize(glm::vec3 s) { return IsFinite(s) && s.x > 0.0f && s.y > 0.0f && s.z > 0.0f; }
}  // namespace

void BoxCollider::SetSize(glm::vec3 size) {
  if (!ValidSize(size)) {
    ReportInvalid("Size", VecText(size), "the size as it was");
    return;
  }
  size_ = size;
  ShapeChanged();
}

void BoxCollider::ValidateShapeFields() {
  if (!ValidSize(size_)) {
    ReportAuthoredInvalid("Size", VecText(size_), "(1, 1, 1)");
    size_ = glm::vec3(1.0f);
  }
}

ColliderShape BoxCollider::Shape(glm::vec3 scale) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  // A mirrored scale must not give a negative half-size: size 2 at scale -3 gives 3.
  s.half_extents = 0.5f * size_ * glm::abs(scale);
  s.offset = ScaledCenter(scale);
  return s;
}

}  // namespace platform
