#pragma once
// A convex mesh: the convex hull of `Vertices` (local units, around `Center`). Bullet rounds the
// hull by a 5 mm margin. With no vertices the collider is a point.
#include <vector>

#include "platform/physics/Collider.h"

namespace platform {

class MeshCollider final : public Collider {
  DP_COMPONENT(MeshCollider)

  const std::vector<glm::vec3>& Vertices() const { return vertices_; }
  // Non-finite points are reported and left out.
  void SetVertices(std::vector<glm::vec3> vertices);

  ColliderShape Shape(glm::vec3 scale) const override;

  template <class V>
  void Visit(V& v) {
    VisitCollider(v);
    v("Vertices", vertices_);
    ++version_;  // the list may have been rewritten
  }

 protected:
  void ValidateShapeFields() override;

 private:
  std::vector<glm::vec3> vertices_;
  uint32_t version_ = 0;
};

}  // namespace platform
