// The frame-rate counter: averaged rates every few frames in "0.00" form, the key chord that hides
// and shows it, and its pointer and touch bookkeeping.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/CDebugKeys.h"
#include "foundation/CTime.h"
#include "platform/core/Clock.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "debug/CFPSCounter.h"

namespace {

using platform::Input;
using platform::Key;
using platform::SceneObject;

// Frame times from a list, then the last one for ever.
class ListClock final : public platform::Clock {
 public:
  explicit ListClock(std::vector<double> dts) : dts_(std::move(dts)) {}
  double NextFrameSeconds() override { return dts_[std::min(next_++, dts_.size() - 1)]; }
  bool IsFixed() const override { return true; }

 private:
  std::vector<double> dts_;
  size_t next_ = 0;
};

class FpsCounter : public ::testing::Test {
 protected:
  // The first frame takes 0.1 s (10 per second), every later one 0.02 s (50 per second).
  FpsCounter() : world(std::make_unique<ListClock>(std::vector<double>{0.1, 0.02})) {
    Input::Reset();
    CTime::GetInstance().Zeroize();
    SceneObject& o = world.CreateObject("FPS");
    SceneObject& label = world.CreateObject("FPSText", &o);
    text = &label.AddComponent<platform::ui::Text>();
    counter = &o.AddComponent<CFPSCounter>();
    counter->FPSText = text;
  }
  ~FpsCounter() override {
    Input::Reset();
    platform::Time::Reset();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }
  void Chord() {
    Input::QueueKeyDown(Key::LeftGUI);
    Input::QueueKeyDown(Key::LeftShift);
    Input::QueueKeyDown(Key::F);
    world.Step();
    Input::QueueKeyUp(Key::F);
    Input::QueueKeyUp(Key::LeftShift);
    Input::QueueKeyUp(Key::LeftGUI);
    world.Step();
  }

  CDebugKeys::Scoped debug_keys{true};  // the chord is a development key
  platform::World world;
  platform::ui::Text* text = nullptr;
  CFPSCounter* counter = nullptr;
};

TEST_F(FpsCounter, TheFirstRefreshComesInTheEleventhFrameWithTheMeanOfTheTenLatestRates) {
  Frames(10);
  EXPECT_EQ(text->GetText(), "");
  EXPECT_EQ(counter->FrameRateHit.size(), 10u);
  world.Step();
  // Eleven samples kept: the 10 per second of the first frame is not among the ten latest.
  EXPECT_EQ(counter->FrameRateHit.size(), 11u);
  EXPECT_EQ(text->GetText(), "50.00");
  Frames(30);
  EXPECT_EQ(counter->FrameRateHit.size(), 11u);  // at most one more than the average takes
}

TEST_F(FpsCounter, FewerSamplesThanTheAverageTakesAreAllAveraged) {
  counter->DisplayDownSample = 3;
  Frames(4);  // the refresh at the fourth frame: 10, 50, 50, 50
  EXPECT_EQ(text->GetText(), "40.00");
}

TEST_F(FpsCounter, TheChordHidesTheTextAndPressedAgainShowsIt) {
  world.Step();
  EXPECT_TRUE(text->GetSceneObject().ActiveSelf());
  Chord();
  EXPECT_TRUE(counter->ForceFPSTextOff);
  EXPECT_FALSE(text->GetSceneObject().ActiveSelf());
  Chord();
  EXPECT_FALSE(counter->ForceFPSTextOff);
  EXPECT_TRUE(text->GetSceneObject().ActiveSelf());
  // F alone, or without Command, does nothing.
  Input::QueueKeyDown(Key::LeftShift);
  Input::QueueKeyDown(Key::F);
  world.Step();
  EXPECT_FALSE(counter->ForceFPSTextOff);
}

TEST_F(FpsCounter, ATextOnTheCountersOwnObjectIsSwitchedByItsComponentSoTheChordStillWorks) {
  auto& own = counter->GetSceneObject().AddComponent<platform::ui::Text>();
  counter->FPSText = &own;
  Chord();
  EXPECT_FALSE(own.IsEnabled());
  EXPECT_TRUE(counter->GetSceneObject().ActiveSelf());
  Chord();
  EXPECT_TRUE(own.IsEnabled());
}

TEST_F(FpsCounter, ReleasesAreTimedAndCrowdedTouchesCounted) {
  Frames(3);
  Input::QueuePress({10, 10});
  world.Step();
  Input::QueueRelease();
  world.Step();
  EXPECT_FLOAT_EQ(counter->ReferenceTime, CTime::GetInstance().GetTime());
  EXPECT_GT(counter->ReferenceTime, 0.0f);
  Input::QueueTouchCount(5);
  Frames(2);
  Input::QueueTouchCount(4);
  Frames(2);
  EXPECT_EQ(counter->TapInputCounter, 2);
}

TEST_F(FpsCounter, SettingsOfZeroOrLessStillShowARate) {
  counter->DisplayDownSample = 0;
  counter->SampleCountFPSAveraging = 0;
  Frames(3);
  EXPECT_EQ(text->GetText(), "50.00");
  EXPECT_EQ(counter->FrameRateHit.size(), 1u);
}

}  // namespace
