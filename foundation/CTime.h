#pragma once
// The game clock every delay, period and animation is timed on. It reads the engine's clocks and
// keeps its own origin, so a loaded scene can restart game time from 0 (the bus creator does).
#include <memory>

class CTime {
 public:
  static CTime& GetInstance();

  // GetTime() reads 0 from this moment.
  void Zeroize();
  // Scaled game time of this frame, seconds since the origin.
  float GetTime() const;
  // The frame's scaled elapsed time, seconds.
  float GetDeltaTime() const;
  float GetTimeDiff(float ref_time) const;
  // Strictly more than `elp_duration` seconds since `ref_time`.
  bool ElpTime(float ref_time, float elp_duration) const;
  // As ElpTime with milliseconds; the scaling and the comparison are done in double.
  bool ElpTimeMs(float ref_time, float elp_duration_ms) const;
  // Unscaled real time since the application started; the origin does not move it.
  float GetTimeFromStartup() const;
  // Physics steps per second.
  float GetFreq() const;

 private:
  CTime() = default;

  static inline std::unique_ptr<CTime> Instance;
  // The origin on the engine's game clock.
  static inline float StartUpTime = 0.0f;
};
