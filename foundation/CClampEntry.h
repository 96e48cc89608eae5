#pragma once
// One level of a CClamp: the values [MinVal, MaxVal) map to `Level`, held for `ClampPeriodSec`.
#include "foundation/CTickTock.h"

class CClampEntry {
 public:
  float MinVal = 0.0f;
  float MaxVal = 0.0f;
  float ClampPeriodSec = 0.0f;
  int Level = 0;
  CTickTock Timer;
};
