/*
 * Guards the clock settings that have limits: a refused value is logged and the old one stays in
 * force.
 */
#include "platform/core/Time.h"

#include <cmath>

#include "platform/core/Log.h"

namespace platform {

void Time::SetFixedDeltaTime(float seconds) {
  // NaN fails both comparisons, so the negated range refuses it too.
  if (!(seconds >= 0.0001f && seconds <= 1.0f) || !std::isfinite(seconds)) {
    Log::DiagError("fixed step " + NumberText(seconds) + " s refused: it must be within 0.0001 and 1 s");
    return;
  }
  state_.fixed_delta_time = seconds;
}

void Time::SetTimeScale(float scale) {
  if (!(scale >= 0.0f) || !std::isfinite(scale)) {
    Log::DiagError("time scale " + NumberText(scale) + " refused: it must be a finite number >= 0");
    return;
  }
  state_.time_scale = scale;
}

}  // namespace platform
