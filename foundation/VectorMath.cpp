/*
 * Compares directions in the x-z plane without a square root, by working on squares and carrying
 * the sign through d * |d|.
 */
#include "foundation/VectorMath.h"

#include <cmath>

float VectorMath::DotXZ(const Vec3& lhs, const Vec3& rhs) { return lhs.x * rhs.x + lhs.z * rhs.z; }

float VectorMath::SqrMagnitudeXZ(const Vec3& nonUnitVec) {
  return nonUnitVec.x * nonUnitVec.x + nonUnitVec.z * nonUnitVec.z;
}

float VectorMath::SignedSqrDotXZ(const Vec3& unitVec, const Vec3& nonUnitVec) {
  const float d = DotXZ(unitVec, nonUnitVec);
  return d * std::abs(d);
}

float VectorMath::DirectionTestXZ(const Vec3& unitVec, const Vec3& nonUnitVec) {
  const float a = SqrMagnitudeXZ(nonUnitVec);
  const float d = DotXZ(unitVec, nonUnitVec);
  // Equals d * |d| / a. For (0, 0, 1) and (3, 0, 4), d = 4 and a = 25, giving 1 - 9 / 25 = 0.64.
  return 1.0f - (a - d * std::abs(d)) / a;
}
