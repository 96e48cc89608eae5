/*
 * Steps a value one way by the game time since the last running update, until the target is
 * reached.
 */
#include "foundation/CRampClassic.h"

#include "foundation/CTime.h"

void CRampClassic::Set(float cur_val, float target_val, float rate) {
  const float now = CTime::GetInstance().GetTime();
  CurrentVal = cur_val;
  TargetVal = target_val;
  RateOfRamp = rate;
  Sign = cur_val < target_val ? 1 : -1;
  State = 0;
  En = true;
  LastSetTime = now;
  if (LastUpdateTimeSec == -1.0f) LastUpdateTimeSec = now;
}

float CRampClassic::Update() {
  const float now = CTime::GetInstance().GetTime();
  const float v = CurrentVal;
  if (!En) return TargetVal;
  float r = v + (now - LastUpdateTimeSec) * RateOfRamp * static_cast<float>(Sign);
  // Tests the value before the step: with target 10, a step from 9.8 to 10.2 is returned, and the
  // next call gives 10.
  if (Reached(v, TargetVal)) {
    En = false;
    State = 0;
    r = TargetVal;
  }
  CurrentVal = r;
  LastUpdateTimeSec = now;
  return r;
}
