#pragma once
// The closed-form step response of an underdamped second-order system (0 <= damping < 1).

class CSecondOrderSystem {
 public:
  // `wn` is used directly as radians per second.
  CSecondOrderSystem(float wn, float damping);

  float GetStepResponse(float input, float elp_time_sec) const;

 private:
  float WnHz;
  float Damping;
  float Beta;  // sqrt(1 - damping^2)
  float Teta;  // acos(damping)
};
