#pragma once
// Forecasts of rules that run once per frame follow the rule forward in frames of the current
// frame time, which is exact under a fixed step.
#include <algorithm>
#include <cmath>

#include "foundation/CTime.h"

struct ForecastSteps {
  float dt;
  int count;
};

// The frames in `seconds_ahead`, at most 100000 of them.
inline ForecastSteps StepsAhead(float seconds_ahead) {
  const float dt = std::max(CTime::GetInstance().GetDeltaTime(), 1e-4f);
  return {dt, std::clamp(static_cast<int>(std::lround(seconds_ahead / dt)), 0, 100000)};
}
