#pragma once
#include <cstdint>

// The screens of the application, in the order a level goes through them.
enum class EAppState : int32_t {
  Init = 0,
  MainMenu = 1,
  RestartEnter = 2,
  RestartExit = 3,
  AutoRestart = 4,
  StartLevel = 5,
  WaitLevelFinish = 6,
  ResultDisplay = 7,
  Wait = 8,
};
