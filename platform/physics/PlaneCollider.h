#pragma once
// Flat ground: a rectangle of `Size` local units (x by z) in the object's x-z plane through
// `Center`, with its surface facing the object's +y. It is solid for kThickness metres below the
// surface, so fast bodies landing on it do not pass through; its edges are real edges (a body
// sliding off falls).
#include <glm/vec2.hpp>

#include "platform/physics/Collider.h"

namespace platform {

class PlaneCollider final : public Collider {
  DP_COMPONENT(PlaneCollider)

  static constexpr float kThickness = 0.5f;  // metres, whatever the object's y scale

  glm::vec2 Size() const { return size_; }
  // Both components must be finite and positive; otherwise reported, and the size stays.
  void SetSize(glm::vec2 size);

  ColliderShape Shape(glm::vec3 scale) const override;

  template <class V>
  void Visit(V& v) {
    VisitCollider(v);
    v("Size", size_);
  }

 protected:
  void ValidateShapeFields() override;

 private:
  glm::vec2 size_{10.0f, 10.0f};
};

}  // namespace platform
