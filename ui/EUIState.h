#pragma once
#include <cstdint>

// Declared for interfaces that track their screen; this game switches screens by operations.
enum class EUIState : int32_t {
  Init = 0,
  MainMenu = 1,
  GamePlay = 2,
  EndWithSuccess = 3,
  EndWithFail = 4,
};
