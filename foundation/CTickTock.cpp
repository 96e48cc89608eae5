/*
 * Measures time as the gap between the CTime clock and a stored RefTime. Tick, TockPeriodic and
 * RandomWait move that one reference, so mixing them on one object lets each disturb the others'
 * timing.
 */
#include "foundation/CTickTock.h"

#include "foundation/CTime.h"
#include "platform/core/Random.h"

namespace {
float Now() { return CTime::GetInstance().GetTime(); }
}  // namespace

CTickTock::CTickTock() : RefTime(Now()) {}

// The lowest finite float: Tock() stays finite and huge for any time the game can reach.
void CTickTock::CreatedSinceTheBegining() { RefTime = -3.4028235e38f; }

float CTickTock::Tick() {
  RefTime = Now();
  return RefTime;
}

float CTickTock::Tock() const { return Now() - RefTime; }

bool CTickTock::TockPeriodic(float period) {
  if (Now() - RefTime >= period) {
    Tick();
    return true;
  }
  return false;
}

bool CTickTock::RandomWait(float min_time, float max_time) {
  // The call that arms the wait returns false even for a range of 0, so firing takes at least two
  // calls.
  if (RandomWaitState == ERandomWaitState::Init) {
    RandomWaitTime = platform::Random::Range(min_time, max_time);
    Tick();
    RandomWaitState = ERandomWaitState::Wait;
    return false;
  }
  if (Tock() >= RandomWaitTime) {
    RandomWaitState = ERandomWaitState::Init;
    return true;
  }
  return false;
}
