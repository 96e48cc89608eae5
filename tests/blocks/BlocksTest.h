#pragma once
// A world on the fixed clock with the game clock's origin at its start, for the building blocks'
// tests: time moves only through Step().
#include <gtest/gtest.h>

#include <memory>

#include "foundation/CTime.h"
#include "platform/core/Clock.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

class WorldTest : public ::testing::Test {
 protected:
  explicit WorldTest(double frame_sec = 0.02) : world(std::make_unique<platform::FixedClock>(frame_sec)) {
    CTime::GetInstance().Zeroize();
  }
  ~WorldTest() override { platform::Time::Reset(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }

  platform::World world;
};
