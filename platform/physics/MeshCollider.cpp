#include "platform/physics/MeshCollider.h"

#include <algorithm>

namespace platform {
namespace {
size_t DropNonFinite(std::vector<glm::vec3>& points) {
  size_t before = points.size();
  points.erase(std::remove_if(points.begin(), points.end(), [](glm::vec3 p) { return !IsFinite(p); }),
               points.end());
  return before - points.size();
}
}  // namespace

void MeshCollider::SetVertices(std::vector<glm::vec3> vertices) {
  if (size_t dropped = DropNonFinite(vertices))
    ReportInvalid("Vertices", std::to_string(dropped) + " non-finite point(s)", "the other points");
  vertices_ = std::move(vertices);
  ++version_;
  ShapeChanged();
}

void MeshCollider::ValidateShapeFields() {
  if (size_t dropped = DropNonFinite(vertices_)) {
    ReportAuthoredInvalid("Vertices", std::to_string(dropped) + " non-finite point(s)", "the other points");
    ++version_;
  }
}

ColliderShape MeshCollider::Shape(glm::vec3 scale) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::ConvexHull;
  // Points into this collider, so the returned shape must not outlive it.
  s.points = &vertices_;
  s.points_scale = scale;
  s.points_version = version_;
  s.offset = ScaledCenter(scale);
  return s;
}

}  // namespace platform
