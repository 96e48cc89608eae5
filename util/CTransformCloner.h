#pragma once
// A copy of one scene object's placement: world position, world rotation as Euler degrees, and
// local scale.
#include "foundation/Types.h"
#include "platform/core/Transform.h"

class CTransformCloner {
 public:
  Vec3 Position{0.0f};
  Vec3 EulerAngles{0.0f};
  Vec3 LocalScale{1.0f};

  // Copies the object's placement into the record.
  void Clone(const platform::Transform& transform);
  // Writes it back: position, then Euler angles, then local scale.
  void Init(platform::Transform& transform) const;

  template <class V>
  void Visit(V& v) {
    v("Position", Position);
    v("EulerAngles", EulerAngles);
    v("LocalScale", LocalScale);
  }
};
