#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <glm/common.hpp>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/MeshBounds.h"

namespace platform {

void SphereCollider::SetRadius(float radius) {
  if (!std::isfinite(radius) || radius <= 0.0f) {
    ReportInvalid("Radius", NumberText(radius), "the radius as it was");
    return;
  }
  radius_ = radius;
  ShapeChanged();
}

void SphereCollider::ValidateShapeFields() {
  if (!std::isfinite(radius_) || radius_ <= 0.0f) {
    ReportAuthoredInvalid("Radius", NumberText(radius_), "0.5");
    radius_ = 0.5f;
  }
}

ColliderShape SphereCollider::Shape(glm::vec3 scale) const {
  glm::vec3 a = glm::abs(scale);
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  // Radius 0.5 with scale (2, -3, 1) gives 1.5, as signs are dropped before the largest axis is
  // taken.
  s.radius = radius_ * std::max({a.x, a.y, a.z});
  s.offset = ScaledCenter(scale);
  return s;
}

void SphereCollider::Awake() {
  if (!sized_) SizeToObject();
  sized_ = true;
}

void SphereCollider::SizeToObject() {
  std::optional<Bounds> bounds = MeshLocalBounds(GetSceneObject());
  if (!bounds) {
    std::vector<Collider*> others;
    GetSceneObject().GetComponents(others);
    for (Collider* c : others) {
      if (c == this) continue;
      Bounds b = c->LocalBounds();
      bounds = bounds ? Bounds::FromMinMax(glm::min(bounds->Min(), b.Min()), glm::max(bounds->Max(), b.Max())) : b;
    }
  }
  if (!bounds) return;  // nothing to measure: radius 0.5 at the origin
  glm::vec3 e = bounds->extents;
  float r = std::max({e.x, e.y, e.z});
  // An object with no extent leaves both radius and centre as they were.
  if (!std::isfinite(r) || r <= 0.0f) return;
  radius_ = r;
  SetCenter(bounds->center);
}

}  // namespace platform
