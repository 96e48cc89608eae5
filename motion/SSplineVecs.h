#pragma once
// The directions of a path at one point.
#include "foundation/Types.h"

struct SSplineVecs {
  Vec3 Tangent{0.0f};
  Vec3 Up{0.0f};
  Vec3 Right{0.0f};
};
