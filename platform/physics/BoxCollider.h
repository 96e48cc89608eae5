#pragma once
// A box of `Size` local units centred on `Center`.
#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider final : public Collider {
  DP_COMPONENT(BoxCollider)

  glm::vec3 Size() const { return size_; }
  // Every component must be finite and positive; otherwise reported, and the size stays.
  void SetSize(glm::vec3 size);

  ColliderShape Shape(glm::vec3 scale) const override;

  template <class V>
  void Visit(V& v) {
    VisitCollider(v);
    v("Size", size_);
  }

 protected:
  void ValidateShapeFields() override;

 private:
  glm::vec3 size_{1.0f};
};

}  // namespace platform
