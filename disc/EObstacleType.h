#pragma once
#include <cstdint>

// Which motion an obstacle performs.
enum class EObstacleType : int32_t {
  Rotatable = 0,
  MoveableHorizontal = 1,
  MoveableVertical = 2,
  HitableLeft = 3,
  HitableRight = 4,
};
