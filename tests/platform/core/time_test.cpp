#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/core/World.h"

using namespace platform;

namespace {

struct StepProbe : Component {
  DP_COMPONENT(StepProbe)
  std::vector<double> step_times;
  std::vector<float> step_deltas;
  std::vector<double> frame_times;
  void FixedUpdate() override {
    step_times.push_back(Time::NowPrecise());
    step_deltas.push_back(Time::DeltaTime());
    EXPECT_TRUE(Time::InFixedStep());
  }
  void Update() override { frame_times.push_back(Time::NowPrecise()); }
};

TEST(Time, StepsRunAtMultiplesOfTheFixedStepAndReadTheirOwnTime) {
  World world(std::make_unique<FixedClock>(0.05));
  auto& p = world.CreateObject("p").AddComponent<StepProbe>();
  world.Run(4);  // frames at 0, 0.05, 0.1, 0.15 (the first frame starts the probe)
  EXPECT_EQ(p.frame_times.size(), 4u);
  ASSERT_EQ(p.step_times.size(), 8u);  // steps at 0, 0.02 .. 0.14
  for (size_t i = 0; i < p.step_times.size(); ++i) {
    EXPECT_NEAR(p.step_times[i], 0.02 * static_cast<double>(i), 1e-12);
    EXPECT_FLOAT_EQ(p.step_deltas[i], 0.02f);
  }
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
  EXPECT_FALSE(Time::InFixedStep());
}

TEST(Time, EveryCallerOfAFrameSeesOneTimeAndDeltaIsNeverZero) {
  World world(std::make_unique<FixedClock>(0.0));
  world.Run(3);
  EXPECT_GT(Time::DeltaTime(), 0.0f);
  EXPECT_GT(Time::UnscaledDeltaTime(), 0.0f);
  Time::SetTimeScale(0.0f);
  world.Step();
  EXPECT_GT(Time::DeltaTime(), 0.0f);
}

TEST(Time, LongFramesRunAtMostEightStepsAndDropTheRest) {
  struct Clock3 : Clock {
    double NextFrameSeconds() override { return 0.3; }  // clamped to 1/3 s anyway
    bool IsFixed() const override { return true; }
  };
  World world(std::make_unique<Clock3>());
  auto& p = world.CreateObject("p").AddComponent<StepProbe>();
  world.Step();  // t = 0: the probe starts; no steps yet for it
  p.step_times.clear();
  world.Step();  // t = 0.3: 15 steps due, 8 run
  EXPECT_EQ(p.step_times.size(), 8u);
  p.step_times.clear();
  world.Step();  // t = 0.6: the backlog is gone; steps from just after 0.3
  ASSERT_FALSE(p.step_times.empty());
  EXPECT_NEAR(p.step_times.front(), 0.32, 1e-9);
}

TEST(Time, AVelocityWindowOpenedAtAReleaseSeesTheNextFramesFirstStep) {
  // Whatever the frame length, the first step of the next frame is less than one fixed step
  // after the previous frame's time.
  for (double frame : {0.005, 0.0166, 0.033, 0.07, 0.2}) {
    World world(std::make_unique<FixedClock>(frame));
    auto& p = world.CreateObject("p").AddComponent<StepProbe>();
    world.Run(5);
    double release = Time::NowPrecise();
    p.step_times.clear();
    while (p.step_times.empty()) world.Step();
    EXPECT_LT(p.step_times.front() - release, 0.05) << "frame " << frame;
    EXPECT_GT(p.step_times.front(), release);
  }
}

TEST(Time, FixedClockSimulatesRealTimeToo) {
  World world(std::make_unique<FixedClock>(0.02));
  world.Run(51);
  EXPECT_NEAR(Time::RealtimeSinceStartup(), 1.0f, 1e-5f);
  EXPECT_NEAR(Time::Now(), 1.0f, 1e-5f);
  EXPECT_EQ(Time::FrameCount(), 50);
}

TEST(Time, BadSettingsAreRefused) {
  World world;
  Time::SetFixedDeltaTime(0.0f);
  Time::SetTimeScale(-1.0f);
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}

}  // namespace
