/*
 * Derives game time by subtracting StartUpTime from the engine's clock. The elapsed-time tests
 * build on GetTime, so a reference time taken before Zeroize can lie ahead of the restarted clock
 * and give a negative difference until it catches up.
 */
#include "foundation/CTime.h"

#include "platform/core/Time.h"

CTime& CTime::GetInstance() {
  if (!Instance) Instance.reset(new CTime());
  return *Instance;
}

void CTime::Zeroize() { StartUpTime = platform::Time::Now(); }

float CTime::GetTime() const { return platform::Time::Now() - StartUpTime; }

float CTime::GetDeltaTime() const { return platform::Time::DeltaTime(); }

float CTime::GetTimeDiff(float ref_time) const { return GetTime() - ref_time; }

bool CTime::ElpTime(float ref_time, float elp_duration) const { return GetTime() - ref_time > elp_duration; }

bool CTime::ElpTimeMs(float ref_time, float elp_duration_ms) const {
  const float elapsed = GetTime() - ref_time;
  // A duration of 250 is compared as 0.25 s.
  return static_cast<double>(elapsed) > static_cast<double>(elp_duration_ms) * 0.001;
}

float CTime::GetTimeFromStartup() const { return platform::Time::RealtimeSinceStartup(); }

// A fixed step of 0.02 s gives 50.
float CTime::GetFreq() const { return 1.0f / platform::Time::FixedDeltaTime(); }
