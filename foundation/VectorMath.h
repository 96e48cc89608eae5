#pragma once
// Direction tests in the x-z plane; y components are ignored.
#include "foundation/Types.h"

class VectorMath {
 public:
  VectorMath() = delete;

  static float DotXZ(const Vec3& lhs, const Vec3& rhs);
  static float SqrMagnitudeXZ(const Vec3& nonUnitVec);
  // The planar dot product squared, keeping its sign.
  static float SignedSqrDotXZ(const Vec3& unitVec, const Vec3& nonUnitVec);
  // The signed squared cosine between the two planar directions, -1..1. `nonUnitVec` must not be
  // zero in the plane.
  static float DirectionTestXZ(const Vec3& unitVec, const Vec3& nonUnitVec);
};
