#pragma once
// A solid cylinder along `Direction`: `Height` local units long and `Radius` local units across its
// axis, around `Center`. The disc is a short one (Direction Y).
#include "platform/physics/Collider.h"

namespace platform {

class CylinderCollider final : public Collider {
  DP_COMPONENT(CylinderCollider)

  float Radius() const { return radius_; }
  void SetRadius(float radius);  // finite and positive, else reported and kept
  float Height() const { return height_; }
  void SetHeight(float height);  // finite and positive, else reported and kept
  Axis Direction() const { return direction_; }
  void SetDirection(Axis axis);

  ColliderShape Shape(glm::vec3 scale) const override;

  template <class V>
  void Visit(V& v) {
    VisitCollider(v);
    v("Radius", radius_);
    v("Height", height_);
    v("Direction", direction_);
  }

 protected:
  void ValidateShapeFields() override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  Axis direction_ = Axis::Y;
};

}  // namespace platform
