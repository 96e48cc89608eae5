#include "util/CDelayedRunner.h"

#include "platform/core/World.h"

void CDelayedRunner::Run() {
  StopRoutine(Waiting);
  Waiting = StartRoutine(CrRun(DelatTimeSec));
}

bool CDelayedRunner::IsWaiting() const { return GetWorld().Routines().IsAlive(Waiting); }

platform::Routine CDelayedRunner::CrRun(float delay_sec) {
  if (delay_sec > 0.0f) co_await platform::WaitSeconds{delay_sec};
  RunCallback.Invoke();
}
