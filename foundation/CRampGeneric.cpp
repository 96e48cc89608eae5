/*
 * Closes the gap to a movable target by elapsed time; CMath's InterpVec feeds it turn angles.
 */
#include "foundation/CRampGeneric.h"

#include "foundation/CMath.h"

void CRampGeneric::Start(float current_val) {
  CurrentVal = current_val;
  Timer.Tick();
}

float CRampGeneric::Update() {
  const float dt = Timer.Tock();
  if (!Enabled) return CurrentVal;
  if (!CMath::IsZero(CurrentVal - TargetVal)) {
    const bool rising = CurrentVal < TargetVal;
    float n = CurrentVal + dt * RampRate * (rising ? 1.0f : -1.0f);
    // From 9 toward 10 at 5 per second, 0.5 s would reach 11.5 and is cut to 10.
    if (rising ? TargetVal < n : n < TargetVal) n = TargetVal;  // never past the target
    CurrentVal = n;
  }
  Timer.Tick();
  return CurrentVal;
}

void CRampGeneric::Reset() {
  CurrentVal = 0.0f;
  TargetVal = 0.0f;
  Timer.Tick();
}
