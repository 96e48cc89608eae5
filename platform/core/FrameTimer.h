#pragma once
// Wall-clock time of whole frames, for benchmarks and `--frame-stats`: add it to a World as a
// system and it notes the time between one frame's end and the next's. Room for the frames is
// taken up front, so timing allocates nothing while the game runs.
#include <chrono>
#include <cstddef>
#include <vector>

#include "platform/core/World.h"

namespace platform {

class FrameTimer final : public FrameSystem {
 public:
  // The first `skip` frames (start-up, loading) are not counted; at most `capacity` are.
  explicit FrameTimer(size_t skip = 0, size_t capacity = 100000);

  void EndFrame(World& world) override;

  size_t Count() const { return seconds_.size(); }
  // The fraction `p` (0..1) of the counted frames took at most this long (0 with none counted).
  double PercentileSeconds(double p) const;
  double MedianSeconds() const { return PercentileSeconds(0.5); }

 private:
  using Clock = std::chrono::steady_clock;
  size_t skip_;
  size_t seen_ = 0;
  Clock::time_point last_{};
  std::vector<double> seconds_;
};

}  // namespace platform
