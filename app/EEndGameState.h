#pragma once
#include <cstdint>

// The result of a level, decided by the level processor.
enum class EEndGameState : int32_t {
  YetUndetermined = 0,
  Win = 1,
  Fail = 2,
};
