#pragma once
// A value that follows its target at a fixed rate per second of time since its previous update,
// never overshooting. It has no end state: it follows whenever the target moves.
#include "foundation/CTickTock.h"

class CRampGeneric {
 public:
  void SetTargetVal(float val) { TargetVal = val; }
  void SetRampRate(float val) { RampRate = val; }
  // Starts from `current_val` now.
  void Start(float current_val);
  // While disabled, Update holds the value but the timer runs on, so the first step after
  // re-enabling covers the whole pause.
  void SetEnabled(bool val) { Enabled = val; }
  bool GetEnabled() const { return Enabled; }
  float Update();
  float GetCurrentVal() const { return CurrentVal; }
  float GetTargetVal() const { return TargetVal; }
  void Reset();

 private:
  float CurrentVal = 0.0f;
  float TargetVal = 0.0f;
  float RampRate = 0.0f;  // units per second
  CTickTock Timer;
  bool Enabled = true;
};
