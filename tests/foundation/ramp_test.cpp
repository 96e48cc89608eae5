/*
 * Steps ramps, a PID controller, a second-order response and a level clamp through controlled time
 * and checks each output. The ramps differ in how they meet a target: two of them may step past it
 * and correct themselves on the next update, while the others stop on it. The time that passes
 * between updates sets the size of a step, so pauses and disabled periods matter. The clamp runs
 * on the same game clock, whereas the controller and the second-order system receive their time as
 * an argument.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TestClock.h"
#include "foundation/CClamp.h"
#include "foundation/CPIDController.h"
#include "foundation/CRamp.h"
#include "foundation/CRampAccelDecel.h"
#include "foundation/CRampClassic.h"
#include "foundation/CRampGeneric.h"
#include "foundation/CSecondOrderSystem.h"
#include "platform/core/Log.h"

namespace {

using platform::Time;

class RampTest : public ClockTest {
 protected:
  // One frame of `dt` seconds: the engine's frame time and game time both move.
  void Frame(float dt) {
    Time::State().delta_time = dt;
    AdvanceGameTime(dt);
  }
};

TEST_F(RampTest, TwoLegRampOvershootsEachLegByOneStepThenSnaps) {
  // One frame at 20 per second is a third, which float cannot hold exactly. Whether the sum lands
  // on 10 or just beside it is therefore left open below.
  const float step = 20.0f / 60.0f;
  CRamp ramp;
  EXPECT_EQ(ramp.Update(), 0.0f) << "not running: the target";
  // Arguments are the intermediate value, the final target and the rate; the ramp goes to 10 first
  // and then back to 5.
  ramp.Set(10.0f, 5.0f, 20.0f);
  EXPECT_EQ(ramp.GetCommandedCurrent(), 10.0f);
  EXPECT_EQ(ramp.GetTargetVal(), 5.0f);

  std::vector<float> values;
  // About 30 frames up and 15 down, plus the snaps, so 80 leave a long tail in which the ramp must
  // stay at 5.
  for (int i = 0; i < 80; ++i) {
    Frame(1.0f / 60.0f);
    values.push_back(ramp.Update());
  }
  // Rising by a third per frame until just past 10.
  size_t i = 0;
  while (values[i] < 10.0f) {
    EXPECT_NEAR(values[i], step * static_cast<float>(i + 1), 1e-4f) << i;
    ++i;
  }
  EXPECT_LT(values[i], 10.0f + step) << "passes 10 by at most one step";
  if (values[i] > 10.0f) ++i;  // the overshooting frame, unless it landed on 10 exactly
  EXPECT_EQ(values[i], 10.0f) << "then exactly the intermediate value";
  ++i;
  // Falling towards 5, one step past it, then exactly 5 and stopped.
  while (values[i] > 5.0f) {
    EXPECT_NEAR(values[i - 1] - values[i], step, 1e-4f) << i;
    ++i;
  }
  EXPECT_GT(values[i], 5.0f - step);
  // As at the top, a frame below 5 exists just when the sum did not land on 5 exactly.
  if (values[i] < 5.0f) ++i;
  for (; i < values.size(); ++i) EXPECT_EQ(values[i], 5.0f) << i;
  EXPECT_EQ(ramp.Get(), 5.0f);
}

TEST_F(RampTest, TwoLegRampFallsFirstWhenTheIntermediateIsBelow) {
  CRamp ramp;
  ramp.SetCurrentVal(4.0f);
  ramp.Set(2.0f, 3.0f, 1.0f);
  Frame(1.0f);
  // This is also the final target, but on the first leg the ramp heads for 2 and passes through
  // it.
  EXPECT_FLOAT_EQ(ramp.Update(), 3.0f);
  Frame(1.0f);
  EXPECT_FLOAT_EQ(ramp.Update(), 2.0f);
  Frame(1.0f);
  EXPECT_FLOAT_EQ(ramp.Update(), 2.0f) << "reached: the intermediate value, and now rising";
  Frame(1.0f);
  EXPECT_FLOAT_EQ(ramp.Update(), 3.0f);
  Frame(1.0f);
  EXPECT_FLOAT_EQ(ramp.Update(), 3.0f);
  Frame(1.0f);
  EXPECT_FLOAT_EQ(ramp.Update(), 3.0f);
}

TEST_F(RampTest, ClassicRampStepsOnGameTimeAndStopsAtTheTarget) {
  CRampClassic ramp;
  ramp.Set(0.0f, 10.0f, 5.0f);
  struct Step {
    double now;
    float expected;
  };
  // Each step covers the second since the previous update: 5 * 1 per step, reaching 10 at the
  // second one.
  const Step steps[] = {{1.0, 5.0f}, {2.0, 10.0f}, {3.0, 10.0f}, {4.0, 10.0f}};
  for (const Step& s : steps) {
    SetGameTime(s.now);
    EXPECT_FLOAT_EQ(ramp.Update(), s.expected) << "at " << s.now;
  }
}

TEST_F(RampTest, ClassicRampSetAfterAPauseStepsOverThePause) {
  CRampClassic ramp;
  ramp.Set(0.0f, 1.0f, 1.0f);
  SetGameTime(1.0);
  ramp.Update();
  SetGameTime(2.0);
  EXPECT_FLOAT_EQ(ramp.Update(), 1.0f);  // stopped; last update at 2

  SetGameTime(10.0);
  ramp.Set(5.0f, 0.0f, 1.0f);  // the time reference stays at 2
  SetGameTime(11.0);
  // 5 - 9 * 1 = -4 runs far past the target 0; the next update finds it passed and returns the
  // target. A ramp that is set again after a rest can therefore jump.
  EXPECT_FLOAT_EQ(ramp.Update(), -4.0f) << "one step over the 9 s since the last update";
  SetGameTime(11.5);
  EXPECT_FLOAT_EQ(ramp.Update(), 0.0f);
}

TEST_F(RampTest, GenericRampFollowsAtItsRateWithoutOvershoot) {
  CRampGeneric ramp;
  ramp.SetRampRate(2.0f);
  ramp.Start(0.0f);
  ramp.SetTargetVal(1.0f);
  // The times are sums of powers of two, so the steps come out exact in float: 0.125 * 2 = 0.25.
  SetGameTime(0.125);
  EXPECT_FLOAT_EQ(ramp.Update(), 0.25f);
  SetGameTime(0.25);
  EXPECT_FLOAT_EQ(ramp.Update(), 0.5f);
  SetGameTime(0.75);
  // 0.5 s at rate 2 would lead from 0.5 to 1.5, so the step is cut short at 1.
  EXPECT_EQ(ramp.Update(), 1.0f) << "a step past the target lands on it";
  ramp.SetTargetVal(-1.0f);
  SetGameTime(1.25);
  EXPECT_FLOAT_EQ(ramp.Update(), 0.0f);
  SetGameTime(5.0);
  EXPECT_EQ(ramp.Update(), -1.0f);
  EXPECT_EQ(ramp.GetCurrentVal(), -1.0f);
}

TEST_F(RampTest, DisabledGenericRampHoldsAndThenCoversThePause) {
  CRampGeneric ramp;
  ramp.SetRampRate(1.0f);
  ramp.Start(0.0f);
  ramp.SetTargetVal(10.0f);
  ramp.SetEnabled(false);
  EXPECT_FALSE(ramp.GetEnabled());
  SetGameTime(2.0);
  EXPECT_EQ(ramp.Update(), 0.0f);
  ramp.SetEnabled(true);
  SetGameTime(3.0);
  // The update at 2 s moved neither the value nor the time reference, so this step covers all 3 s
  // since Start and not just the last one.
  EXPECT_FLOAT_EQ(ramp.Update(), 3.0f) << "the timer ran on while disabled";
  ramp.Reset();
  EXPECT_EQ(ramp.GetCurrentVal(), 0.0f);
  EXPECT_EQ(ramp.GetTargetVal(), 0.0f);
}

TEST_F(RampTest, AccelDecelRampUsesTheRateOfItsDirection) {
  struct Case {
    float accel, decel, target;
    float after_half_second;
  };
  // A target above the current value uses the first rate, one below it the second: with 10 and 40,
  // half a second gives 5 upwards and -20 downwards.
  const Case cases[] = {
      {20.0f, 20.0f, 100.0f, 10.0f},   // the camera's setting: 20 per second either way
      {20.0f, 20.0f, -100.0f, -10.0f},
      {10.0f, 40.0f, 100.0f, 5.0f},
      {10.0f, 40.0f, -100.0f, -20.0f},
      {10.0f, 40.0f, 1.0f, 1.0f},  // no overshoot
  };
  for (const Case& c : cases) {
    // The clock goes back before Start, which takes the current time as its reference; otherwise
    // the next case would begin at 0.5 and have no time to move.
    SetGameTime(0.0);
    CRampAccelDecel ramp;
    ramp.SetRampRateAccel(c.accel);
    ramp.SetRampRateDecel(c.decel);
    ramp.Start(0.0f);
    ramp.SetTargetVal(c.target);
    SetGameTime(0.5);
    EXPECT_FLOAT_EQ(ramp.Update(), c.after_half_second) << c.accel << "/" << c.decel << " to " << c.target;
  }
}

TEST(PIDController, SumsErrorsOneCallLateAndDifferentiatesFromTheSecondCall) {
  struct Case {
    const char* name;
    float kp, ki, kd;
    std::vector<float> errors;
    std::vector<float> outputs;
  };
  // An error joins the sum after the output is formed, and is not multiplied by the time step:
  // errors 2, 2 give 2 + 0, then 2 + 2. The derivative does use the step of 0.5: (3 - 1) / 0.5 =
  // 4, and on the first call it is 0.
  const Case cases[] = {
      {"proportional and integral", 1, 1, 0, {2, 2}, {2, 4}},
      {"integral alone lags a call", 0, 1, 0, {1, 2, 3}, {0, 1, 3}},
      {"derivative", 0, 0, 1, {1, 3, 2}, {0, 4, -2}},
  };
  for (const Case& c : cases) {
    CPIDController pid;
    pid.SetParams(c.kp, c.ki, c.kd);
    for (size_t i = 0; i < c.errors.size(); ++i)
      EXPECT_FLOAT_EQ(pid.Compute(c.errors[i], 0.5f), c.outputs[i]) << c.name << " call " << i;
  }
}

TEST(PIDController, ResetClearsTheHistory) {
  CPIDController pid;
  pid.SetParams(0, 1, 1);
  pid.Compute(5, 1);
  pid.Compute(7, 1);
  pid.Reset();
  // With the history kept, the sum 12 and the slope (3 - 7) / 1 would give 8.
  EXPECT_FLOAT_EQ(pid.Compute(3, 1), 0.0f) << "no integral and no derivative after a reset";
}

TEST(SecondOrderSystem, UnderdampedStepResponse) {
  const CSecondOrderSystem damped(2.0f, 0.5f);
  EXPECT_NEAR(damped.GetStepResponse(3.0f, 0.0f), 0.0f, 1e-5f) << "starts at rest";
  // The oscillation decays as exp(-0.5 * 2 * t), which at t = 20 is about 2e-9, far below the
  // tolerance.
  EXPECT_NEAR(damped.GetStepResponse(3.0f, 20.0f), 3.0f, 1e-5f) << "settles on the input";
  const CSecondOrderSystem undamped(2.0f, 0.0f);
  const float half_period = 3.14159265f / 2.0f;
  // Without damping the response is 1.5 * (1 - cos(2t)), and cos(pi) = -1 makes that 3.
  EXPECT_NEAR(undamped.GetStepResponse(1.5f, half_period), 3.0f, 1e-5f) << "undamped peak is twice the step";
}

class ClampTest : public ClockTest {
 protected:
  ClampTest() {
    // Arguments are the level's number, its lower and upper bound, and how long it is held once
    // chosen.
    clamp.AddLevel(0, 0.0f, 10.0f, 1.0f);
    clamp.AddLevel(1, 10.0f, 20.0f, 1.0f);
  }
  CClamp clamp;
};

TEST_F(ClampTest, ALevelIsHeldForItsPeriod) {
  struct Sample {
    double now;
    float val;
    int level;
  };
  // Level 0 is taken at 0 s, so 15 is ignored until a full second has passed; at exactly 1.0 the
  // hold is over. Level 1 then holds until 2.0 in the same way.
  const Sample samples[] = {{0.0, 5, 0}, {0.5, 15, 0}, {0.99, 15, 0}, {1.0, 15, 1}, {1.5, 5, 1}, {2.0, 5, 0}};
  for (const Sample& s : samples) {
    SetGameTime(s.now);
    clamp.Update(s.val);
    EXPECT_EQ(clamp.GetNormalizedValue(), s.level) << "at " << s.now;
    // The raw sample is updated at once, even while the level is held.
    EXPECT_EQ(clamp.GetastValue(), s.val);
  }
}

TEST_F(ClampTest, ASampleOutsideEveryLevelIsLoggedAndForgetsTheHold) {
  platform::ScopedLogCapture capture;
  clamp.Update(15);
  SetGameTime(1.0);
  clamp.Update(25);
  EXPECT_EQ(clamp.GetNormalizedValue(), 1) << "the old level stays";
  EXPECT_EQ(capture.Sink().Lines(),
            (std::vector<platform::MemoryLogSink::Line>{
                {platform::LogChannel::System, platform::LogLevel::Error, "Clamp Entry Not Found"}}));
  SetGameTime(1.1);
  clamp.Update(5);
  // Just 0.1 s has passed since the failed sample, well inside a normal hold.
  EXPECT_EQ(clamp.GetNormalizedValue(), 0) << "no hold left: chosen at once";
}

TEST_F(ClampTest, LevelsAddedAfterOneIsTakenLeaveItIntact) {
  clamp.Update(15);
  // Enough additions to make a growing container move its elements, so the chosen level must not
  // depend on where its entry was stored.
  for (int i = 0; i < 64; ++i) clamp.AddLevel(2 + i, 100.0f + i, 101.0f + i, 1.0f);
  SetGameTime(0.5);
  clamp.Update(5);
  // The sample 5 belongs to level 0, but level 1 is still within its one-second hold, so both the
  // level and its period survived.
  EXPECT_EQ(clamp.GetNormalizedValue(), 1);
}

}  // namespace
