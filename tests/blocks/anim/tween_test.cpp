/*
 * Steps a simulated world in quarter-second frames to pin down which value CTween::Animate and
 * CScaleTransform show in each frame and when they call back. A Tweened component records the
 * values and the callbacks, and the tests compare that record after a set number of frames. A
 * tween adds rate × frame time to its progress inside the call and again in each frame; once
 * progress has reached 1, the following frame sends the exact end value and then runs the finished
 * list. CScaleTransform takes a duration in seconds and begins at progress 0, so one second ends
 * in the fifth frame, not the fourth.
 */
#include <gtest/gtest.h>

#include <glm/vec4.hpp>
#include <stdexcept>
#include <vector>

#include "../BlocksTest.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "ui/anim/CScaleTransform.h"
#include "ui/anim/CTween.h"

namespace {

using platform::Component;

// One channel that records every value it is shown and when its finished list ran.
struct Tweened final : Component {
  DP_COMPONENT(Tweened)
  std::vector<float> shown;
  std::vector<size_t> finished_after;  // how many values had been shown at each callback
  platform::RoutineHandle running;
  // The count includes the end value, because that is shown before the list runs: a tween showing
  // four values leaves a 4 here.
  OnUIAnimationFinishedDelegate finished = [this] { finished_after.push_back(shown.size()); };

  // Calls share the one `running` handle, which is how a second call finds and replaces the tween
  // still in progress.
  void Animate(float from, float to, float rate, EasingFunction easing = CTween::Linear) {
    CTween::Animate(*this, running, from, to, rate, easing, [this](float v) { shown.push_back(v); }, finished);
  }
};

// Quarter-second frames keep the progress sums exact in binary.
class Tween : public WorldTest {
 protected:
  Tween() : WorldTest(0.25) {
    tweened = &world.CreateObject("widget").AddComponent<Tweened>();
    Frames(1);  // from here the frame's elapsed time is 0.25 s
  }
  Tweened* tweened;
};

TEST_F(Tween, FirstStepInsideTheCallEndValueAndCallbacksOneFrameAfterTheLastIntermediate) {
  tweened->Animate(10.0f, 20.0f, 1.5f);  // t: 0.375, 0.75, 1.125, then the end
  EXPECT_EQ(tweened->shown, (std::vector<float>{13.75f}));
  Frames(1);
  EXPECT_EQ(tweened->shown.back(), 17.5f);
  Frames(1);
  EXPECT_EQ(tweened->shown.back(), 21.25f);  // past `to` for one frame, the curve unclamped
  EXPECT_TRUE(tweened->finished_after.empty());
  Frames(1);
  EXPECT_EQ(tweened->shown, (std::vector<float>{13.75f, 17.5f, 21.25f, 20.0f}));
  EXPECT_EQ(tweened->finished_after, (std::vector<size_t>{4}));
  // Spare frames, to catch an end value or a callback sent twice.
  Frames(3);
  EXPECT_EQ(tweened->shown.size(), 4u);
  EXPECT_EQ(tweened->finished_after.size(), 1u);
}

TEST_F(Tween, ARateOfZeroHoldsTheStartAndNeverCallsBack) {
  tweened->Animate(3.0f, 9.0f, 0.0f);
  Frames(50);
  // One value from inside the call and one from each of the 50 frames; progress grows by 0 × 0.25
  // and so never reaches 1.
  ASSERT_EQ(tweened->shown.size(), 51u);
  for (float v : tweened->shown) EXPECT_EQ(v, 3.0f);
  EXPECT_TRUE(tweened->finished_after.empty());
}

TEST_F(Tween, AVeryLargeRateFinishesInTwoStepsFarPastTheEndForAnOvershootingCurve) {
  tweened->Animate(0.0f, 1.0f, 40.0f, Easing::ElasticOutSmall);  // t = 10 in the first step
  ASSERT_EQ(tweened->shown.size(), 1u);
  EXPECT_FLOAT_EQ(tweened->shown[0], Easing::ElasticOutSmall(10.0f));
  EXPECT_GT(tweened->shown[0], 1000.0f);
  Frames(1);
  EXPECT_EQ(tweened->shown, (std::vector<float>{Easing::ElasticOutSmall(10.0f), 1.0f}));
  EXPECT_EQ(tweened->finished_after, (std::vector<size_t>{2}));
}

TEST_F(Tween, RestartingCancelsTheRunningOneWithoutItsCallbackAndStartsFromItsOwnFrom) {
  tweened->Animate(0.0f, 100.0f, 1.0f);
  Frames(1);  // 25, 50
  tweened->Animate(200.0f, 300.0f, 2.0f);  // 250 at once, then 300, then the end
  EXPECT_EQ(tweened->shown, (std::vector<float>{25.0f, 50.0f, 250.0f}));
  Frames(5);
  EXPECT_EQ(tweened->shown, (std::vector<float>{25.0f, 50.0f, 250.0f, 300.0f, 300.0f}));
  // Two values from the cancelled tween and three from its successor; a callback on cancelling
  // would have left a 2 in front.
  EXPECT_EQ(tweened->finished_after, (std::vector<size_t>{5}));  // the first one never called back
}

TEST_F(Tween, VectorsTweenComponentwise) {
  std::vector<glm::vec4> shown;
  platform::RoutineHandle running;
  OnUIAnimationFinishedDelegate none;
  CTween::Animate(*tweened, running, glm::vec4(0, 1, 0, 1), glm::vec4(1, 0, 0.5f, 0), 2.0f, CTween::Linear,
                  [&](glm::vec4 c) { shown.push_back(c); }, none);
  Frames(2);
  // Progress is 0.5, then exactly 1, then the end is sent by itself, so the last value appears
  // twice.
  EXPECT_EQ(shown, (std::vector<glm::vec4>{{0.5f, 0.5f, 0.25f, 0.5f}, {1, 0, 0.5f, 0}, {1, 0, 0.5f, 0}}));
}

TEST_F(Tween, AMissingCurveIsRefusedAndLeavesTheRunningAnimation) {
  tweened->Animate(0.0f, 1.0f, 1.0f);
  EXPECT_THROW(tweened->Animate(0.0f, 1.0f, 1.0f, nullptr), std::invalid_argument);
  // The first tween goes on through 0.5, 0.75 and 1 and ends in the fourth frame, which shows that
  // the throw came before its handle was touched.
  Frames(4);
  EXPECT_EQ(tweened->finished_after.size(), 1u);
}

TEST_F(Tween, FinishedCallbacksAreReadWhenTheAnimationEnds) {
  int late = 0;
  tweened->Animate(0.0f, 1.0f, 2.0f);
  tweened->finished.Add([&] { ++late; });
  Frames(2);
  EXPECT_EQ(late, 1);
  tweened->Animate(0.0f, 1.0f, 2.0f);  // the list persists into the next animation
  Frames(2);
  EXPECT_EQ(late, 2);
}

// ---------------------------------------------------------------- CScaleTransform

class ScaleTransform : public Tween {
 protected:
  // Initialised before `scaler`, which is added to it; the declaration order must stay.
  platform::SceneObject& obj = world.CreateObject("label");
  CScaleTransform& scaler = obj.AddComponent<CScaleTransform>();
  int completed = 0;
  void SetUp() override {
    scaler.TransformHelpersCallbacks = std::make_shared<CTransformHelpersCallbacks>();
    scaler.TransformHelpersCallbacks->OnCompleteCallBack.Add([this] { ++completed; });
  }
  Vec3 Scale() const { return obj.GetTransform().LocalScale(); }
};

TEST_F(ScaleTransform, EasesWithOutInCubicThenSetsTheEndAndCallsBackOncePast) {
  scaler.Scale(Vec3(1), Vec3(3), 1.0f);
  EXPECT_EQ(Scale(), Vec3(1));  // p = 0 inside the call
  Frames(1);
  EXPECT_FLOAT_EQ(Scale().x, 1.0f + 2.0f * Easing::OutInCubic(0.25f));
  Frames(3);  // p = 1 still eases (to the end value) and waits
  EXPECT_FLOAT_EQ(Scale().y, 3.0f);
  EXPECT_EQ(completed, 0);
  Frames(1);
  EXPECT_EQ(Scale(), Vec3(3));
  EXPECT_EQ(completed, 1);
  Frames(2);
  EXPECT_EQ(completed, 1);
}

TEST_F(ScaleTransform, EqualEndsStillCallBackAfterTheDurationAndTwoCallsRunSideBySide) {
  scaler.Scale(Vec3(2), Vec3(2), 0.5f);
  scaler.Scale(Vec3(2), Vec3(2), 0.75f);
  // Half a second is used up exactly here, and the end waits for the frame after. The 0.75 s call
  // ends one frame later still, so the second did not cancel the first.
  Frames(2);
  EXPECT_EQ(completed, 0);
  Frames(1);
  EXPECT_EQ(completed, 1);
  Frames(1);
  EXPECT_EQ(completed, 2);
}

TEST_F(ScaleTransform, AZeroDurationEndsInsideTheCall) {
  scaler.Scale(Vec3(0), Vec3(5), 0.0f);
  EXPECT_EQ(Scale(), Vec3(5));
  EXPECT_EQ(completed, 1);
}

TEST_F(ScaleTransform, WithoutCallbacksItJustEnds) {
  scaler.TransformHelpersCallbacks.reset();
  scaler.Scale(Vec3(0), Vec3(1), 0.25f);
  // Progress is 1 in the first frame and the end comes in the second; the third is spare.
  Frames(3);
  EXPECT_EQ(Scale(), Vec3(1));
}

}  // namespace
