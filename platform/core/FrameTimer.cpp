#include "platform/core/FrameTimer.h"

#include <algorithm>

namespace platform {

FrameTimer::FrameTimer(size_t skip, size_t capacity) : skip_(skip) { seconds_.reserve(capacity); }

void FrameTimer::EndFrame(World&) {
  const Clock::time_point now = Clock::now();
  // A frame runs from the end of the one before; the first has no start to count from.
  if (seen_++ > skip_ && seconds_.size() < seconds_.capacity())
    seconds_.push_back(std::chrono::duration<double>(now - last_).count());
  last_ = now;
}

double FrameTimer::PercentileSeconds(double p) const {
  if (seconds_.empty()) return 0.0;
  std::vector<double> sorted = seconds_;
  std::sort(sorted.begin(), sorted.end());
  const double at = std::clamp(p, 0.0, 1.0) * static_cast<double>(sorted.size() - 1);
  return sorted[static_cast<size_t>(at + 0.5)];
}

}  // namespace platform
