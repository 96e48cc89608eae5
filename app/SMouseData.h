#pragma once
#include "foundation/Types.h"

// One press or release: game-clock seconds and the pointer in screen pixels (z = 0).
struct SMouseData {
  float Time = 0.0f;
  Vec3 Position{0.0f, 0.0f, 0.0f};
};
