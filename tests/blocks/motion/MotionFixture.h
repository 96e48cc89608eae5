#pragma once
// A world on a 0.02 s fixed clock (one physics step per frame) with a physics world, for the
// motion components' tests.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/CTime.h"
#include "platform/core/Clock.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

class MotionTest : public ::testing::Test {
 protected:
  explicit MotionTest(double frame_sec = 0.02) : world(std::make_unique<platform::FixedClock>(frame_sec)) {
    world.AddSystem(physics);
    CTime::GetInstance().Zeroize();
  }
  ~MotionTest() override {
    world.Shutdown();
    platform::Time::Reset();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }

  platform::PhysicsWorld physics;  // declared first: it outlives the world
  platform::World world;
};
