/*
 * Moves a value toward its target by the time since the last update, at a rate that depends on
 * direction.
 */
#include "foundation/CRampAccelDecel.h"

#include "foundation/CMath.h"

void CRampAccelDecel::SetTargetVal(float val) {
  TargetVal = val;
  RampRate = val <= CurrentVal ? RampRateDecel : RampRateAccel;
}

void CRampAccelDecel::Start(float current_val) {
  CurrentVal = current_val;
  Timer.Tick();
}

float CRampAccelDecel::Update() {
  const float dt = Timer.Tock();
  if (!CMath::IsZero(CurrentVal - TargetVal)) {
    const bool rising = CurrentVal < TargetVal;
    // Chosen again at each step, so a rate changed mid-ramp applies from the next Update.
    RampRate = rising ? RampRateAccel : RampRateDecel;
    float n = CurrentVal + dt * RampRate * (rising ? 1.0f : -1.0f);
    if (rising ? TargetVal < n : n < TargetVal) n = TargetVal;  // never past the target
    CurrentVal = n;
  }
  // Restarted at the target too, so idle time does not swell the next step.
  Timer.Tick();
  return CurrentVal;
}

void CRampAccelDecel::Reset() {
  CurrentVal = 0.0f;
  TargetVal = 0.0f;
  Timer.Tick();
}
