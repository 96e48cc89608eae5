#pragma once
// Where frame times come from: the real clock (a window, and --headless by default) or a fixed
// step (--fixed-dt), under which every clock is simulated and a run is deterministic.
#include <chrono>
#include <memory>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Unscaled seconds since the previous call (the first call gives the nominal frame time).
  virtual double NextFrameSeconds() = 0;
  // Waits until a frame at `fps` is due (the real clock only).
  virtual void Pace(int fps) { (void)fps; }
  virtual bool IsFixed() const = 0;
};

class FixedClock final : public Clock {
 public:
  explicit FixedClock(double seconds_per_frame) : dt_(seconds_per_frame) {}
  double NextFrameSeconds() override { return dt_; }
  bool IsFixed() const override { return true; }

 private:
  double dt_;
};

class RealClock final : public Clock {
 public:
  double NextFrameSeconds() override;
  void Pace(int fps) override;
  bool IsFixed() const override { return false; }

 private:
  using Steady = std::chrono::steady_clock;
  bool started_ = false;
  Steady::time_point last_{};
  Steady::time_point frame_start_{};
};

}  // namespace platform
