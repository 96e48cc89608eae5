#pragma once
// A single-leg ramp on game time: from `cur_val` to the target at a fixed rate per second. The
// time reference is taken by the first Set only and then by each running Update, so a ramp set
// again after a pause takes its first step over the whole pause.
#include "foundation/CRamp.h"

class CRampClassic : public CRamp {
 public:
  void Set(float cur_val, float target_val, float rate) override;
  float Update() override;

 protected:
  float LastSetTime = 0.0f;
  float UpdateDiff = 0.04f;
  float LastUpdateTimeSec = -1.0f;  // -1: never updated
};
