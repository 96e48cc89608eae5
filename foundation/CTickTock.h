#pragma once
// A stopwatch on the CTime clock. Each owner keeps its own; a new one runs from the moment it is
// made.

enum class ERandomWaitState : int { Init = 0, Wait = 1 };

class CTickTock {
 public:
  CTickTock();

  // Makes the stopwatch read as if it had run forever, so the first periodic action fires at once.
  void CreatedSinceTheBegining();
  float GetRefTime() const { return RefTime; }
  // Restarts; returns the restart time.
  float Tick();
  // Seconds since the last restart.
  float Tock() const;
  // Fires (and restarts) once `period` seconds have passed. The next period counts from this
  // call, so a late call stretches it and nothing is caught up.
  bool TockPeriodic(float period);
  // A wait of random length in [min_time, max_time], re-armed by the call after it fires. Shares
  // the stopwatch with Tick/Tock.
  bool RandomWait(float min_time, float max_time);

  float RefTime = 0.0f;  // read-only by convention

 private:
  float RandomWaitTime = 0.0f;
  ERandomWaitState RandomWaitState = ERandomWaitState::Init;
};
