#pragma once
// Plays a replay back (--replay FILE): its clock gives the world the recorded step of every frame,
// and at each frame's input phase the player stands in for every live source (the window's mouse,
// touches and keys, a script, the autoplay), queueing exactly the events the recorded frame's
// snapshot applied. It asks the world to quit after the last recorded frame. The caller sets up
// what the header says (seed, screen, options, stored settings) before the first frame.
#include <chrono>
#include <memory>

#include "platform/core/Clock.h"
#include "platform/core/Replay.h"
#include "platform/core/World.h"

namespace platform {

// The recorded steps, one per frame; past the last, the last one again. Paced, it also waits out
// each step in real time, so a replay in a window plays at the speed it was recorded at.
class ReplayClock final : public Clock {
 public:
  ReplayClock(const Replay& replay, bool paced) : replay_(replay), paced_(paced) {}
  double NextFrameSeconds() override;
  void Pace(int fps) override;
  bool IsFixed() const override { return !paced_; }

 private:
  using Steady = std::chrono::steady_clock;
  const Replay& replay_;
  bool paced_;
  size_t next_ = 0;
  double last_dt_ = 1.0 / 60.0;
  Steady::time_point frame_start_{};
};

class ReplayPlayer final : public FrameSystem {
 public:
  explicit ReplayPlayer(Replay replay) : replay_(std::move(replay)) {}

  const Replay& GetReplay() const { return replay_; }
  std::unique_ptr<Clock> MakeClock(bool paced) const { return std::make_unique<ReplayClock>(replay_, paced); }

  // Must run after every other input source of the frame (add it last).
  void BeforeInput(World& world) override;
  void EndFrame(World& world) override;

  // Every recorded frame has run.
  bool Done() const { return done_; }

 private:
  Replay replay_;
  bool done_ = false;
};

}  // namespace platform
