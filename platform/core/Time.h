#pragma once
// The engine's clocks as the game reads them. The world writes them once per frame and once per
// physics step; everyone else reads. Inside a physics step, Now() is that step's time and
// DeltaTime() is the fixed step, so per-step code integrates with the step it runs in.
namespace platform {

struct TimeState {
  double time = 0.0;              // scaled game seconds since start-up, of this frame or step
  double frame_time = 0.0;        // this frame's game time (outside and inside physics steps)
  double unscaled_time = 0.0;     // unscaled seconds since start-up, of this frame
  float delta_time = 0.02f;       // scaled seconds of the last frame (never 0); fixed step in a step
  float unscaled_delta_time = 0.02f;
  float fixed_delta_time = 0.02f;
  float time_scale = 1.0f;
  int target_frame_rate = -1;     // -1: as fast as the display allows
  long long frame_count = 0;
  bool before_first_frame = true;  // a wait begun now counts the first frame as its next
  bool in_fixed_step = false;
};

class Time {
 public:
  // Game time in seconds since start-up (scaled); one value per frame, the step's time inside a
  // physics step.
  static float Now() { return static_cast<float>(state_.time); }
  static double NowPrecise() { return state_.time; }
  static float DeltaTime() { return state_.delta_time; }
  static float UnscaledDeltaTime() { return state_.unscaled_delta_time; }
  static float FixedDeltaTime() { return state_.fixed_delta_time; }
  static void SetFixedDeltaTime(float seconds);
  static float RealtimeSinceStartup() { return static_cast<float>(state_.unscaled_time); }
  static float TimeScale() { return state_.time_scale; }
  static void SetTimeScale(float scale);
  static int TargetFrameRate() { return state_.target_frame_rate; }
  static void SetTargetFrameRate(int fps) { state_.target_frame_rate = fps; }
  static long long FrameCount() { return state_.frame_count; }
  static bool InFixedStep() { return state_.in_fixed_step; }

  // For the world (and tests that drive the clock by hand).
  static TimeState& State() { return state_; }
  static void Reset() { state_ = TimeState{}; }

 private:
  static inline TimeState state_{};
};

}  // namespace platform
