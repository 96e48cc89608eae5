/*
 * Steps a value by frame time; Set aims it at the intermediate value, and Update turns it toward
 * the target on arrival.
 */
#include "foundation/CRamp.h"

#include "foundation/CTime.h"

void CRamp::Set(float cur_val, float target_val, float rate) {
  CommandedCurrent = cur_val;
  TargetVal = target_val;
  RateOfRamp = rate;
  State = 0;
  // Equal values give -1, for which Reached holds at once, so the first leg ends on the next
  // Update.
  Sign = CurrentVal < cur_val ? 1 : -1;
  En = true;
}

float CRamp::Update() {
  const float dt = CTime::GetInstance().GetDeltaTime();
  const float v = CurrentVal;
  if (!En) return TargetVal;
  float r = v + dt * RateOfRamp * static_cast<float>(Sign);
  if (State == 1) {
    if (Reached(v, TargetVal)) {
      En = false;
      State = 0;
      r = TargetVal;
    }
  } else if (State == 0) {
    if (Reached(v, CommandedCurrent)) {
      State = 1;
      Sign = v < TargetVal ? 1 : -1;
      r = CommandedCurrent;
    }
  }
  CurrentVal = r;
  return r;
}
