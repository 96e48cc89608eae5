/*
 * Computes a control output from the error and stored history; Reset clears the history but keeps
 * the gains.
 */
#include "foundation/CPIDController.h"

void CPIDController::SetParams(float kp, float ki, float kd) {
  Kp = kp;
  Ki = ki;
  Kd = kd;
}

float CPIDController::Compute(float err, float delta_t_sec) {
  // The first call has no earlier error to compare with.
  const float derivative = UpdateCount == 0 ? 0.0f : (err - PrevErr) / delta_t_sec;
  const float output = Kp * err + Ki * ErrInteg + Kd * derivative;
  ErrInteg += err;
  PrevErr = err;
  ++UpdateCount;
  return output;
}

void CPIDController::Reset() {
  PrevErr = 0.0f;
  UpdateCount = 0;
  ErrInteg = 0.0f;
}
