#pragma once
// The frame a motion loop reads its target position and rotation in.
#include <cstdint>

namespace MotionLoop {

enum class MotionSpace : int32_t { LocalSpace = 0, WorldSpace = 1, CustomSpace = 2 };

}  // namespace MotionLoop
