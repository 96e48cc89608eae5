#pragma once
// A sphere of `Radius` local units around `Center` (a non-uniform scale uses its largest axis).
//
// A sphere added at run time sizes itself to the object: the radius is the largest half-extent of
// the object's mesh bounds and the centre theirs, in the object's local units with no scale applied
// (a flat disc of radius r gives r). An object without a mesh is measured by its other colliders'
// local bounds the same way, and with neither the sphere keeps radius 0.5 at the origin. A sphere
// made by the scene loader or by cloning keeps its authored values.
#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider final : public Collider {
  DP_COMPONENT(SphereCollider)

  float Radius() const { return radius_; }
  // Must be finite and positive; otherwise reported, and the radius stays.
  void SetRadius(float radius);

  ColliderShape Shape(glm::vec3 scale) const override;
  void Awake() override;

  template <class V>
  void Visit(V& v) {
    VisitCollider(v);
    v("Radius", radius_);
    sized_ = true;  // authored values arrived through the visitor: keep them
  }

 protected:
  void ValidateShapeFields() override;

 private:
  void SizeToObject();

  float radius_ = 0.5f;
  bool sized_ = false;
};

}  // namespace platform
