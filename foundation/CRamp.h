#pragma once
// A ramp in two legs on frame time: from the current value to an intermediate value, then on to
// the target, at a fixed rate per second. Each leg is tested on the value before the step, so a
// leg overshoots its end by up to one step for one frame before it is set to the end exactly.

class CRamp {
 public:
  virtual ~CRamp() = default;

  // Runs first to `cur_val` (the intermediate value), then to `target_val`.
  virtual void Set(float cur_val, float target_val, float rate);
  // One frame's step; the target once the ramp has stopped.
  virtual float Update();

  void SetCurrentVal(float val) { CurrentVal = val; }
  float Get() const { return CurrentVal; }
  float GetTargetVal() const { return TargetVal; }
  float GetCommandedCurrent() const { return CommandedCurrent; }

 protected:
  // Has `val` reached `end` in the direction of the current leg?
  bool Reached(float val, float end) const { return Sign > 0 ? val >= end : val <= end; }

  float TargetVal = 0.0f;
  float RateOfRamp = 0.0f;  // units per second
  float CurrentVal = 0.0f;
  float CommandedCurrent = 0.0f;
  bool En = false;
  int Sign = 0;   // +1 or -1: direction of the current leg
  int State = 0;  // 0: running to CommandedCurrent, 1: running to TargetVal
};
