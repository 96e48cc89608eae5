/*
 * Tests the game clock and the stopwatch built on it by setting engine time by hand. ClockTest
 * puts engine time and the clock's origin back to 0 around each test, which matters because both
 * are shared by the whole process. Time moves only when a test moves it, so several calls in a row
 * see the same instant and exact limits can be checked.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TestClock.h"
#include "foundation/CTickTock.h"
#include "foundation/CTime.h"
#include "platform/core/Random.h"

namespace {

using platform::Time;

CTime& Clock() { return CTime::GetInstance(); }

// ---- CTime ----

TEST_F(ClockTest, GameTimeIsEngineTimeFromTheLastZeroize) {
  SetGameTime(3.5);
  EXPECT_FLOAT_EQ(Clock().GetTime(), 3.5f);
  Clock().Zeroize();
  EXPECT_FLOAT_EQ(Clock().GetTime(), 0.0f);
  AdvanceGameTime(1.25);
  EXPECT_FLOAT_EQ(Clock().GetTime(), 1.25f);
  EXPECT_FLOAT_EQ(Clock().GetTimeDiff(0.25f), 1.0f);
}

TEST_F(ClockTest, RealTimeSinceStartupIgnoresZeroize) {
  Time::State().unscaled_time = 7.0;
  // Only the unscaled time feeds the startup reading, so neither the game time of 5 nor the
  // Zeroize after it may change the 7.
  SetGameTime(5.0);
  Clock().Zeroize();
  EXPECT_FLOAT_EQ(Clock().GetTimeFromStartup(), 7.0f);
}

TEST_F(ClockTest, DeltaTimeAndPhysicsFrequencyComeFromTheEngine) {
  Time::State().delta_time = 0.025f;
  Time::State().fixed_delta_time = 0.02f;
  EXPECT_FLOAT_EQ(Clock().GetDeltaTime(), 0.025f);
  // The frequency is the inverse of the fixed step: 1 / 0.02 = 50 per second.
  EXPECT_FLOAT_EQ(Clock().GetFreq(), 50.0f);
}

TEST_F(ClockTest, ElapsedTimeTestsAreStrict) {
  struct Case {
    double now;
    float ref;
    float duration;
    bool expected;
  };
  const Case cases[] = {
      {2.0, 1.0f, 1.0f, false},  // exactly the duration: not yet
      {2.5, 1.0f, 1.0f, true},
      {1.5, 1.0f, 1.0f, false},
      {1.0, 1.0f, 0.0f, false},
  };
  for (const Case& c : cases) {
    SetGameTime(c.now);
    EXPECT_EQ(Clock().ElpTime(c.ref, c.duration), c.expected) << "now " << c.now;
  }
}

TEST_F(ClockTest, ElapsedMillisecondsCompareInDoublePrecision) {
  // 0.1f lies just above 0.1: in double it is past 100 ms, while 100 * 0.001f would equal it.
  SetGameTime(0.1f);
  EXPECT_TRUE(Clock().ElpTimeMs(0.0f, 100.0f));
  SetGameTime(0.25);
  // 0.25 has an exact binary form, so this is exactly 250 ms, and the strict comparison says not
  // yet.
  EXPECT_FALSE(Clock().ElpTimeMs(0.0f, 250.0f));
  EXPECT_TRUE(Clock().ElpTimeMs(0.0f, 249.0f));
}

// ---- CTickTock ----

TEST_F(ClockTest, NewStopwatchRunsFromItsCreation) {
  SetGameTime(4.0);
  CTickTock watch;
  EXPECT_FLOAT_EQ(watch.GetRefTime(), 4.0f);
  EXPECT_FLOAT_EQ(watch.Tock(), 0.0f);
  AdvanceGameTime(0.5);
  EXPECT_FLOAT_EQ(watch.Tock(), 0.5f);
  EXPECT_FLOAT_EQ(watch.Tock(), 0.5f);  // reading does not restart
  // Tick restarts the watch and returns the new reference, 4.0 + 0.5 = 4.5, not the time that had
  // passed.
  EXPECT_FLOAT_EQ(watch.Tick(), 4.5f);
  EXPECT_FLOAT_EQ(watch.Tock(), 0.0f);
}

TEST_F(ClockTest, TockPeriodicFiresAtThePeriodAndCountsFromTheFiringCall) {
  CTickTock watch;
  struct Step {
    double now;
    bool fires;
  };
  // Period 1: exactly 1 fires; a late call at 2.5 fires and the next period counts from 2.5.
  const Step steps[] = {{0.5, false}, {1.0, true}, {1.5, false}, {2.5, true}, {3.0, false}, {3.5, true}};
  for (const Step& s : steps) {
    SetGameTime(s.now);
    EXPECT_EQ(watch.TockPeriodic(1.0f), s.fires) << "at " << s.now;
  }
}

TEST_F(ClockTest, TockPeriodicZeroFiresOnEveryCall) {
  CTickTock watch;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(watch.TockPeriodic(0.0f));
}

TEST_F(ClockTest, CreatedSinceTheBeginingFiresAtOnceThenCountsNormally) {
  SetGameTime(2.0);
  CTickTock watch;
  watch.CreatedSinceTheBegining();
  // The reference is the lowest finite float, so the elapsed time is about 3.4e38 and exceeds even
  // a period of 1e30. That firing moves the reference to 2.0, so the next call sees 0 elapsed and
  // a period of 1 works as usual from there.
  EXPECT_FLOAT_EQ(watch.GetRefTime(), -3.4028235e38f);
  EXPECT_GT(watch.Tock(), 1e38f);
  EXPECT_TRUE(watch.TockPeriodic(1e30f));
  EXPECT_FALSE(watch.TockPeriodic(1.0f));
  AdvanceGameTime(1.0);
  EXPECT_TRUE(watch.TockPeriodic(1.0f));
}

TEST_F(ClockTest, ZeroizeMakesEarlierStopwatchesReadLessUntilRestarted) {
  SetGameTime(10.0);
  CTickTock watch;  // restarted at 10 on the old origin
  AdvanceGameTime(1.0);
  Clock().Zeroize();  // the clock jumps back by 11
  // The watch keeps its reference of 10 while the clock now reads 0, giving 0 - 10 = -10. A watch
  // that outlives a Zeroize needs a Tick before its readings make sense again.
  EXPECT_FLOAT_EQ(watch.Tock(), -10.0f);
  watch.Tick();
  AdvanceGameTime(0.5);
  EXPECT_FLOAT_EQ(watch.Tock(), 0.5f);
}

TEST_F(ClockTest, RandomWaitOfZeroAlternatesArmingAndFiring) {
  CTickTock watch;
  // The clock stands still throughout: one call arms the wait, the next finds zero length already
  // passed and fires, and the one after arms again.
  const std::vector<bool> expected = {false, true, false, true, false, true};
  std::vector<bool> got;
  for (size_t i = 0; i < expected.size(); ++i) got.push_back(watch.RandomWait(0.0f, 0.0f));
  EXPECT_EQ(got, expected);
}

TEST_F(ClockTest, RandomWaitFiresOnceItsDrawnLengthHasPassed) {
  platform::Random::Seed(1234);
  const float min_time = 0.5f;
  const float max_time = 1.5f;
  for (int round = 0; round < 20; ++round) {
    CTickTock watch;
    ASSERT_FALSE(watch.RandomWait(min_time, max_time)) << "the arming call never fires";
    const double armed_at = Time::State().time;
    // A power of two adds up without rounding, so the waited time is exact.
    const double step = 1.0 / 64.0;
    while (!watch.RandomWait(min_time, max_time)) {
      AdvanceGameTime(step);
      // Keeps a wait that never fires from looping for ever. The longest draw, 1.5 s, is seen at
      // the latest one step late, at 1.515625, which is still below the limit of 1.53125.
      ASSERT_LT(Time::State().time - armed_at, max_time + 2 * step) << "round " << round;
    }
    const double waited = Time::State().time - armed_at;
    EXPECT_GE(waited, min_time) << "round " << round;
    EXPECT_FALSE(watch.RandomWait(min_time, max_time)) << "the call after a firing re-arms";
  }
}

TEST_F(ClockTest, RandomWaitAndTickShareTheStopwatch) {
  CTickTock watch;
  EXPECT_FALSE(watch.RandomWait(1.0f, 1.0f));
  AdvanceGameTime(0.75);
  watch.Tick();  // moves the wait's reference
  AdvanceGameTime(0.5);
  // The clock is at 1.25, past the 1 s wait if counted from the arming at 0, but only 0.5 s after
  // the Tick at 0.75. The wait keeps its length and fires at 1.75.
  EXPECT_FALSE(watch.RandomWait(1.0f, 1.0f));
  AdvanceGameTime(0.5);
  EXPECT_TRUE(watch.RandomWait(1.0f, 1.0f));
}

}  // namespace
