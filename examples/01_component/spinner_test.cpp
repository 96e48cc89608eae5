// CSpinner in a world of its own: a fixed clock, one object, frames stepped by hand.
#include <gtest/gtest.h>

#include <memory>

#include "CSpinner.h"
#include "platform/core/Clock.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

TEST(CSpinner, TurnsAtItsRateAndCountsFullTurns) {
  platform::World world(std::make_unique<platform::FixedClock>(0.02));
  platform::SceneObject& cube = world.CreateObject("Cube");
  CSpinner& spinner = cube.AddComponent<CSpinner>();
  spinner.DegreesPerSec = 180.0f;
  for (int i = 0; i < 150; ++i) world.Step();  // 3 s
  EXPECT_NEAR(spinner.TurnedDegrees(), 540.0f, 180.0f * 0.02f + 1e-3f);
  EXPECT_EQ(spinner.FullTurns(), 1);
}

TEST(CSpinner, ReverseTurnsTheOtherWay) {
  platform::World world(std::make_unique<platform::FixedClock>(0.02));
  CSpinner& spinner = world.CreateObject("Cube").AddComponent<CSpinner>();
  spinner.Reverse();
  EXPECT_FLOAT_EQ(spinner.DegreesPerSec, -90.0f);
  world.Step();
  world.Step();
  // Two frames of 0.02 s at -90 degrees a second; Euler angles read 0..360.
  EXPECT_NEAR(spinner.GetTransform().LocalEulerAngles().y, 360.0f - 2 * 90.0f * 0.02f, 1e-3f);
}
