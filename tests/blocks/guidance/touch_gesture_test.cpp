// The gesture tutorial: its steps in order and on time, their ends exactly reached, passes, stop
// requests, playing again after a stop, the trail particles' pool and the touch burst.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "../BlocksTest.h"
#include "guidance/CTouchGestureUI.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiParticleEmitter.h"

namespace {

using platform::SceneObject;
using Flag = ETouchGestureActionType;

CTouchGestureAction Step(Flag type, float duration, Vec2 position = {0.5f, 0.5f}, Vec2 scale = {1, 1}, float alpha = 1,
                         std::string text = {}) {
  CTouchGestureAction a;
  a.ActionType = type;
  a.Duration = duration;
  a.Position = position;
  a.Scale = scale;
  a.Alpha = alpha;
  a.OverrideText = std::move(text);
  return a;
}

// A 1000 x 1000 screen, so viewport fractions read as thousandths of pixels; 1/32 s frames.
class Gesture : public WorldTest {
 protected:
  explicit Gesture(double frame_sec = 1.0 / 32.0) : WorldTest(frame_sec) {
    platform::Input::Reset();
    platform::Input::SetScreen({1000, 1000});
    SceneObject& cam = world.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<platform::Camera>();
    root = &world.CreateObject("Tutorial");
    root->SetActive(false);
    SceneObject& hand_object = world.CreateObject("Hand", root);
    hand = &hand_object.AddComponent<platform::ui::RectTransform>();
    alpha = &hand_object.AddComponent<platform::ui::CanvasGroup>();
    title = &world.CreateObject("Title", root).AddComponent<platform::ui::Text>();
    title->SetText("authored");
    title->GetSceneObject().SetActive(false);
    trails = &world.CreateObject("Trails", root).AddComponent<platform::ui::RectTransform>();
    SceneObject& trail = world.CreateObject("Trail", &trails->GetSceneObject());
    auto& emitter = trail.AddComponent<platform::ui::UiParticleEmitter>();
    emitter.SetSimulationSpace(platform::ui::UiSimulationSpace::Screen);
    emitter.SetRateOverTime(60.0f);
    emitter.SetStartLifetime(0.25f);
    burst = &world.CreateObject("Burst", root).AddComponent<platform::ui::UiParticleEmitter>();
    burst->SetRateOverTime(0.0f);
    burst->SetStartLifetime(1.0f);
    gesture = &root->AddComponent<CTouchGestureUI>();
    gesture->TouchTransform = hand;
    gesture->TouchAlpha = alpha;
    gesture->Title = title;
    gesture->ParticlesPrefab = &trail;
    gesture->ParticlesParent = trails;
    gesture->TouchEffect = burst;
  }
  ~Gesture() override {
    platform::Input::Reset();
    platform::Input::SetScreen({1080, 1920});
  }

  // Brings the tutorial to life (playing at once with PlayOnAwake).
  void Show() {
    root->SetActive(true);
    gesture->OnTouchGestureMainLoopCompletedCallback = [this] { ++passes; };
  }
  Vec2 HandAt() const { return Vec2(hand->GetTransform().Position()); }
  bool TitleShown() const { return title->GetSceneObject().ActiveSelf(); }
  bool Near(Vec2 a, Vec2 b) const { return glm::distance(a, b) < 1e-3f; }

  SceneObject* root = nullptr;
  platform::ui::RectTransform* hand = nullptr;
  platform::ui::CanvasGroup* alpha = nullptr;
  platform::ui::Text* title = nullptr;
  platform::ui::RectTransform* trails = nullptr;
  platform::ui::UiParticleEmitter* burst = nullptr;
  CTouchGestureUI* gesture = nullptr;
  int passes = 0;
};

TEST_F(Gesture, PlaysItsStepsInOrderEachReachingItsEndOnTime) {
  gesture->GestureActions = {
      Step(Flag::Move, 0.25f, {0.2f, 0.2f}),
      Step(Flag::Move | Flag::TextOn | Flag::OverrideText, 0.5f, {0.6f, 0.2f}, {1, 1}, 1, "Pull back"),
      Step(Flag::Scale | Flag::TextOff, 0.25f, {0, 0}, {2, 3}),
      Step(Flag::SetAlpha, 0.25f, {0, 0}, {1, 1}, 0.25f),
  };
  Show();
  EXPECT_FALSE(hand->GetSceneObject().ActiveSelf()) << "hidden until played";
  gesture->Play();
  EXPECT_TRUE(hand->GetSceneObject().ActiveSelf());

  // The first step moves from its own position to itself: the hand starts there.
  EXPECT_TRUE(Near(HandAt(), {200, 200}));
  EXPECT_FALSE(TitleShown());
  // Step two starts after 0.25 s (8 frames plus the one in which time passes it): the hand eases
  // from (200, 200) to (600, 200) over 0.5 s with the title up and re-worded.
  Frames(9);
  EXPECT_TRUE(TitleShown());
  EXPECT_EQ(title->GetText(), "Pull back");
  std::vector<float> xs;
  for (int i = 0; i < 17; ++i) {
    Frames(1);
    xs.push_back(HandAt().x);
  }
  for (size_t i = 1; i < xs.size(); ++i) EXPECT_GE(xs[i], xs[i - 1]);
  EXPECT_LT(xs[3], 300.0f) << "slow at first (InOutCubic)";
  EXPECT_FLOAT_EQ(xs[15], 600.0f) << "the step's end, exactly";
  EXPECT_FLOAT_EQ(xs[16], 600.0f);
  // Then scale to (2, 3); the title hides at that step's end, as the fade to 0.25 begins.
  Frames(8);
  EXPECT_EQ(hand->LocalScale(), Vec3(2, 3, 1));
  EXPECT_TRUE(TitleShown());
  EXPECT_FLOAT_EQ(alpha->Alpha(), 1.0f);
  Frames(1);
  EXPECT_FALSE(TitleShown());
  EXPECT_LT(alpha->Alpha(), 1.0f);
  Frames(9);
  EXPECT_FLOAT_EQ(alpha->Alpha(), 0.25f);
  EXPECT_EQ(passes, 1);
  EXPECT_FALSE(gesture->IsPlaying());
  // The routine has ended; the hand stays where the last step left it.
  EXPECT_TRUE(hand->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(Near(HandAt(), {600, 200}));
}

// At 30 frames a second a 0.05 s move used to end 59 % of its way and the hand then jumped; an
// authored duration of 0 divided by zero; an empty list read past its end.
class GestureAt30Fps : public Gesture {
 protected:
  GestureAt30Fps() : Gesture(1.0 / 30.0) {}
};

TEST_F(GestureAt30Fps, ShortStepsLandOnTheirEndAndEmptyOnesCompleteAtOnce) {
  gesture->GestureActions = {
      Step(Flag::Move, 0.05f, {0.1f, 0.1f}),
      Step(Flag::Move, 0.05f, {0.9f, 0.1f}),
      Step(Flag::Move | Flag::Scale, 0.0f, {0.9f, 0.9f}, {0.5f, 0.5f}),
      Step(Flag::None, 0.2f),
  };
  Show();
  gesture->Play();
  Frames(2);  // the first step is over; the second has had its first frame
  EXPECT_GT(HandAt().x, 100.0f);
  Frames(1);  // its last frame: past its duration, the fraction is held at 1
  EXPECT_TRUE(Near(HandAt(), {900, 100})) << HandAt().x << ", " << HandAt().y;
  Frames(1);
  EXPECT_TRUE(Near(HandAt(), {900, 900})) << "the zero-length step completed in the frame it began";
  EXPECT_EQ(hand->LocalScale(), Vec3(0.5f, 0.5f, 1.0f));
}

TEST_F(Gesture, EmptyListsAndNoPassesEndWithoutHoldingAFrame) {
  struct Case {
    const char* name;
    std::vector<CTouchGestureAction> steps;
    int loop_limit;
    int passes;
  };
  const std::vector<Case> cases = {
      {"no steps", {}, 3, 3},
      {"loop limit 0", {Step(Flag::Move, 1.0f)}, 0, 0},
      {"steps of no duration", {Step(Flag::Move, 0.0f, {0.3f, 0.3f}), Step(Flag::Move, 0.0f, {0.4f, 0.4f})}, 1000000, 1000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    root->SetActive(false);
    gesture->GestureActions = c.steps;
    gesture->LoopLimit = c.loop_limit;
    passes = 0;
    Show();
    gesture->ShowTextOnAwake = true;
    gesture->Play();
    if (c.passes > 1) {
      EXPECT_EQ(passes, 1) << "one pass a frame when a pass takes none";
    }
    Frames(4);
    if (c.loop_limit > 4) {
      EXPECT_EQ(passes, 5);
      gesture->StopImmediate();
      continue;
    }
    EXPECT_EQ(passes, c.passes);
    EXPECT_FALSE(gesture->IsPlaying());
    EXPECT_FALSE(TitleShown()) << "the routine's end hides the title";
  }
}

TEST_F(Gesture, StopRequestsEndPlayingAtTheEndOfThePass) {
  struct Case {
    const char* name;
    bool stop_on_touch;
    float swipe_length;
    std::vector<Vec2> presses;  // pixels, one per frame, from the second pass on
    int passes;
  };
  const std::vector<Case> cases = {
      {"Stop() in the second pass", false, -1, {}, 2},
      {"any press", true, -1, {{10, 10}}, 2},
      // 0.25 diagonals = 353.6 px; the first press only records where it was.
      {"a long swipe", false, 0.2f, {{100, 100}, {100, 460}}, 2},
      {"a short swipe", false, 0.2f, {{100, 100}, {100, 380}}, 3},
      {"presses when off", false, 0.0f, {{100, 100}, {900, 900}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    root->SetActive(false);
    gesture->GestureActions = {Step(Flag::Move, 0.25f, {0.2f, 0.2f}), Step(Flag::Move, 0.25f, {0.8f, 0.2f})};
    gesture->LoopLimit = 3;
    gesture->StopOnTouch = c.stop_on_touch;
    gesture->StopOnSwipeLength = c.swipe_length;
    passes = 0;
    Show();
    gesture->Play();
    Frames(20);  // into the second pass
    ASSERT_EQ(passes, 1);
    if (c.presses.empty()) gesture->Stop();
    for (Vec2 p : c.presses) {
      platform::Input::QueuePress(p);
      Frames(1);
      platform::Input::QueueRelease();
      Frames(1);
    }
    Frames(60);
    EXPECT_EQ(passes, c.passes);
    EXPECT_FALSE(gesture->IsPlaying());
  }
}

TEST_F(Gesture, PlayingAgainAfterAStop) {
  gesture->GestureActions = {Step(Flag::Move, 0.25f, {0.2f, 0.2f}), Step(Flag::Move, 0.5f, {0.8f, 0.8f})};
  Show();
  gesture->Play();
  Frames(14);  // in the second step
  const Vec2 mid = HandAt();
  ASSERT_GT(mid.x, 200.0f);
  ASSERT_LT(mid.x, 800.0f);

  // Play() while playing goes on from where it stood (its next step runs inside the call).
  gesture->Play();
  EXPECT_GT(HandAt().x, mid.x);
  EXPECT_LT(HandAt().x, 800.0f);
  Frames(20);
  EXPECT_TRUE(Near(HandAt(), {800, 800}));
  EXPECT_EQ(passes, 1);
  // Once the routine has ended, Play() shows the hand and plays nothing more...
  gesture->Play();
  Frames(20);
  EXPECT_EQ(passes, 1);
  EXPECT_TRUE(hand->GetSceneObject().ActiveSelf());
  // ...until StopImmediate() forgets it: it hides the hand and the title, and the next Play()
  // starts from the first step.
  gesture->StopImmediate();
  EXPECT_FALSE(hand->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(TitleShown());
  gesture->Play();
  EXPECT_TRUE(Near(HandAt(), {200, 200}));
  Frames(30);
  EXPECT_EQ(passes, 2);

  // Disabling stops at once, wherever it is; enabling with PlayOnAwake starts over.
  gesture->PlayOnAwake = true;
  root->SetActive(false);
  EXPECT_FALSE(gesture->IsPlaying());
  root->SetActive(true);
  EXPECT_TRUE(gesture->IsPlaying());
  EXPECT_TRUE(Near(HandAt(), {200, 200}));
}

TEST_F(Gesture, TrailParticlesComeFromAPoolAndGoBackToIt) {
  gesture->GestureActions = {
      Step(Flag::Move, 0.25f, {0.2f, 0.2f}),
      Step(Flag::Move | Flag::ParticleOn, 0.5f, {0.8f, 0.2f}),
      Step(Flag::ParticleOff | Flag::TouchEffect, 0.0f),
      Step(Flag::None, 0.5f),
  };
  gesture->LoopLimit = 2;
  Show();
  // The template is hidden and is the first of three.
  EXPECT_FALSE(gesture->ParticlesPrefab->ActiveSelf());
  EXPECT_EQ(gesture->PooledParticleCount(), 3u);
  EXPECT_EQ(trails->GetSceneObject().ChildCount(), 3u);
  gesture->Play();
  Frames(14);  // dragging with the trail
  platform::ui::UiParticleEmitter* trail = gesture->AttachedParticle();
  ASSERT_NE(trail, nullptr);
  EXPECT_EQ(gesture->PooledParticleCount(), 2u);
  EXPECT_TRUE(trail->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(Near(Vec2(trail->GetTransform().Position()), HandAt())) << "it rides with the hand";
  EXPECT_GT(trail->ParticleCount(), 0);

  Frames(13);  // the second step is over: released, its particles fading; the burst at the hand
  EXPECT_EQ(gesture->AttachedParticle(), nullptr);
  EXPECT_EQ(gesture->PendingParticleCount(), 1u);
  EXPECT_EQ(burst->ParticleCount(), 1);
  EXPECT_TRUE(Near(Vec2(burst->GetTransform().Position()), {800, 200}));
  Frames(12);  // their particles are gone: back in the pool
  EXPECT_EQ(gesture->PendingParticleCount(), 0u);
  EXPECT_EQ(gesture->PooledParticleCount(), 3u);
  EXPECT_FALSE(trail->GetSceneObject().ActiveSelf());

  // Stopped at once while a trail is attached: it goes back to the pool, detached, so the next
  // ParticleOn takes one again and none is lost.
  Frames(14);
  ASSERT_NE(gesture->AttachedParticle(), nullptr);
  gesture->StopImmediate();
  EXPECT_EQ(gesture->AttachedParticle(), nullptr);
  EXPECT_EQ(gesture->PooledParticleCount(), 3u);
  gesture->Play();
  Frames(14);
  EXPECT_NE(gesture->AttachedParticle(), nullptr);
  EXPECT_EQ(gesture->PooledParticleCount(), 2u);
}

}  // namespace
