#pragma once
// Drives the engine's clocks by hand, so timing tests read exact, chosen times.
#include <gtest/gtest.h>

#include "foundation/CTime.h"
#include "platform/core/Time.h"

inline void SetGameTime(double seconds) {
  platform::TimeState& t = platform::Time::State();
  t.time = seconds;
  t.frame_time = seconds;
}

inline void AdvanceGameTime(double seconds) { SetGameTime(platform::Time::State().time + seconds); }

// Every test starts at engine time 0 with the game clock's origin there too.
class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Time::Reset();
    CTime::GetInstance().Zeroize();
  }
  void TearDown() override {
    platform::Time::Reset();
    CTime::GetInstance().Zeroize();
  }
};
