#include "app/CPointSystems.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

int CPointSystems::CalculatePoint(float dist) const {
  // With no step to snap to there are no points (and no division by zero).
  if (MinPoint == 0) return 0;

  double fraction = 0.0;
  if (MaxDist != 0.0f) fraction = static_cast<double>(dist) / static_cast<double>(MaxDist);
  else fraction = dist > 0.0f ? 1.0 : 0.0;
  if (std::isnan(fraction)) fraction = 0.0;
  fraction = std::clamp(fraction, 0.0, 1.0);

  // The blend stays between MinPoint and MaxPoint; 64-bit arithmetic keeps the rounding and the
  // snapping free of overflow at the ends of the int range.
  const double v = MinPoint + (static_cast<double>(MaxPoint) - MinPoint) * fraction;
  const auto r = static_cast<int64_t>(v + 0.5);
  const int64_t p = (r / MinPoint) * MinPoint;
  if (p >= 1) return static_cast<int>(std::min<int64_t>(p, std::numeric_limits<int>::max()));
  return MinPoint;
}
