/*
 * Works out the response from the elapsed time alone and keeps no state between calls. At t = 0 it
 * gives 0, since sin(acos(damping)) equals Beta.
 */
#include "foundation/CSecondOrderSystem.h"

#include <cmath>

CSecondOrderSystem::CSecondOrderSystem(float wn, float damping)
    : WnHz(wn), Damping(damping), Beta(std::sqrt(1.0f - damping * damping)), Teta(std::acos(damping)) {}

float CSecondOrderSystem::GetStepResponse(float input, float elp_time_sec) const {
  const float t = elp_time_sec;
  return input * (1.0f - (1.0f / Beta) * std::exp(-WnHz * Damping * t) * std::sin(WnHz * Beta * t + Teta));
}
