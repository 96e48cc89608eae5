#pragma once
// A world on a fixed clock of 1/16 s frames (every time compared is exact in binary) with the
// game clock's origin at its start, for the result and race widgets.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/CTime.h"
#include "platform/core/Clock.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

class WidgetTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 0.0625;
  WidgetTest() : world(std::make_unique<platform::FixedClock>(kFrame)) {
    platform::Input::SetScreen({1080, 1920});
    CTime::GetInstance().Zeroize();
  }
  ~WidgetTest() override {
    platform::Time::Reset();
    platform::Log::SetEnabled(true);  // a pool in the test switched it off
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }
  platform::World world;
};
