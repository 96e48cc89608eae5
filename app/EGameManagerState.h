#pragma once
#include <cstdint>

// One level's life in the game manager.
enum class EGameManagerState : int32_t {
  Wait = 0,
  Init = 1,
  Run = 2,
  EndRequest = 3,
  Ending = 4,
  Ended = 5,
};
