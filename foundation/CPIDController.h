#pragma once
// A PID controller. The integral is a plain sum of the errors (not weighted by time) and enters
// the output one call late; the derivative is 0 on the first call.

class CPIDController {
 public:
  void SetParams(float kp, float ki, float kd);
  // `delta_t_sec` must be > 0 from the second call on.
  float Compute(float err, float delta_t_sec);
  void Reset();

 private:
  float Kp = 0.0f;
  float Kd = 0.0f;
  float Ki = 0.0f;
  float ErrInteg = 0.0f;
  float PrevErr = 0.0f;
  int UpdateCount = 0;
};
