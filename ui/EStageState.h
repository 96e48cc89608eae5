#pragma once
#include <cstdint>

// The staged progress bar's state machine.
enum class EStageState : int32_t {
  WaitForStageCount = 0,
  InitState = 1,
  StageProcessing = 2,
  StageItemFound = 3,
  CurrentStageCompleted = 4,
  AllStageCompleted = 5,
};
