#include "platform/physics/PlaneCollider.h"

#include <cmath>

#include <glm/common.hpp>

#include "platform/core/Log.h"

namespace platform {
namespace {
bool ValidSize(glm::vec2 s) { return std::isfinite(s.x) && std::isfinite(s.y) && s.x > 0.0f && s.y > 0.0f; }
std::string Text(glm::vec2 v) {
  std::string text = "(";
  text.append(NumberText(v.x)).append(", ").append(NumberText(v.y));
  text.push_back(')');
  return text;
}
}  // namespace

void PlaneCollider::SetSize(glm::vec2 size) {
  if (!ValidSize(size)) {
    ReportInvalid("Size", Text(size), "the size as it was");
    return;
  }
  size_ = size;
  ShapeChanged();
}

void PlaneCollider::ValidateShapeFields() {
  if (!ValidSize(size_)) {
    ReportAuthoredInvalid("Size", Text(size_), "(10, 10)");
    size_ = glm::vec2(10.0f, 10.0f);
  }
}

ColliderShape PlaneCollider::Shape(glm::vec3 scale) const {
  glm::vec3 a = glm::abs(scale);
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  // The size's y runs along local z, hence `a.z`. At scale (2, 3, -1) a 10 by 10 plane gets half
  // extents (10, 0.25, 5).
  s.half_extents = glm::vec3(0.5f * size_.x * a.x, 0.5f * kThickness, 0.5f * size_.y * a.z);
  // The surface at the centre; the slab hangs below it.
  s.offset = ScaledCenter(scale) - glm::vec3(0.0f, 0.5f * kThickness, 0.0f);
  return s;
}

}  // namespace platform
