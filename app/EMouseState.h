#pragma once
#include <cstdint>

// The primary pointer as the game manager tracks it.
enum class EMouseState : int32_t {
  Idle = 0,
  Down = 1,
  Up = 2,
};
