// The grab and tap indicator: the tap's press, release and growing ring, the touch and grab hands,
// following the pointer and hiding, a switch-off mid-tap, and the particle that follows the finger.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "../BlocksTest.h"
#include "guidance/CShowTouches.h"
#include "guidance/CTouchGrabIndicator.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "ui/anim/Easing.h"

namespace {

using platform::SceneObject;
using platform::ui::Image;
using platform::ui::RectTransform;

// 1/64 s frames, one physics step each. A frame's physics step comes before its input, so the
// indicator stands where the pointer was in the frame before.
class Grab : public WorldTest {
 protected:
  Grab() : WorldTest(1.0 / 64.0) {
    platform::Time::SetFixedDeltaTime(1.0f / 64.0f);
    platform::Input::Reset();
    SceneObject& cam = world.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<platform::Camera>();
    root = &world.CreateObject("Indicator");
    ui = &world.CreateObject("TouchGrab", root).AddComponent<RectTransform>();
    ui->GetSceneObject().SetActive(false);
    auto picture = [this](const char* name) {
      SceneObject& o = world.CreateObject(name, &ui->GetSceneObject());
      o.AddComponent<RectTransform>();
      return &o.AddComponent<Image>();
    };
    fist = picture("Fist");
    hand = picture("Hand");
    finger = picture("Finger");
    ring_image = picture("Ring");
    outline = &ring_image->GetSceneObject().AddComponent<platform::ui::Shadow>();
    indicator = &root->AddComponent<CTouchGrabIndicator>();
    indicator->TouchGrabUI = ui;
    indicator->FistImage = fist;
    indicator->HandImage = hand;
    indicator->FingerImage = finger;
    indicator->Finger = finger->GetSceneObject().GetComponent<RectTransform>();
    indicator->Ring = ring_image->GetSceneObject().GetComponent<RectTransform>();
    indicator->RingOutline = outline;
    indicator->RingImage = ring_image;
  }
  ~Grab() override {
    platform::Input::Reset();
    platform::Time::SetFixedDeltaTime(0.02f);
  }

  void PointerAt(Vec2 p) {
    platform::Input::QueueMove(p);
    Frames(1);
  }
  Vec2 UiAt() const { return Vec2(ui->GetTransform().Position()); }
  static bool Shown(const Image* i) { return i->GetSceneObject().ActiveSelf(); }
  float FingerScale() const { return finger->GetTransform().LocalScale().x; }

  platform::ScopedLogCapture capture;
  SceneObject* root = nullptr;
  RectTransform* ui = nullptr;
  Image *fist = nullptr, *hand = nullptr, *finger = nullptr, *ring_image = nullptr;
  platform::ui::Shadow* outline = nullptr;
  CTouchGrabIndicator* indicator = nullptr;
};

TEST_F(Grab, ATapPressesSpringsBackAndFadesWhileARingGrowsThenHides) {
  EXPECT_EQ(CTouchGrabIndicator::Instance.Get(), indicator);
  PointerAt({300, 400});
  indicator->Tap();
  EXPECT_TRUE(indicator->Tapping());
  EXPECT_TRUE(indicator->Shown());
  EXPECT_EQ(UiAt(), Vec2(300, 400));
  EXPECT_TRUE(Shown(finger));
  EXPECT_FALSE(Shown(hand));
  EXPECT_FALSE(Shown(fist));

  // The press: t grows by 8/64 a frame, from 1 down to 0.8 by OutCubicSmall(1 - t).
  std::vector<float> press;
  for (int i = 0; i < 8; ++i) {
    press.push_back(FingerScale());
    Frames(1);
  }
  EXPECT_FLOAT_EQ(press[0], 1.0f);
  for (int i = 1; i < 8; ++i) {
    EXPECT_LT(press[i], press[i - 1]);
    EXPECT_NEAR(press[i], 0.8f + 0.2f * Easing::OutCubicSmall(1.0f - i / 8.0f), 1e-5f) << i;
  }
  // The release: back to 1 as the finger fades by 1 - t^5, while the ring grows.
  ASSERT_TRUE(indicator->Ring->GetSceneObject().ActiveSelf());
  std::vector<float> ring_scale, ring_alpha, offsets;
  for (int i = 0; i < 32; ++i) {
    ring_scale.push_back(indicator->Ring->LocalScale().x);
    ring_alpha.push_back(ring_image->Color().a);
    offsets.push_back(outline->EffectDistance().x);
    if (i == 10) {
      EXPECT_GT(FingerScale(), 0.8f);
      EXPECT_NEAR(finger->Color().a, 1.0f - Easing::InQuintic(10 * 3.0f / 64.0f), 1e-5f);
    }
    Frames(1);
  }
  EXPECT_FLOAT_EQ(ring_scale[0], 0.0f);
  EXPECT_FLOAT_EQ(offsets[0], 3.0f);
  EXPECT_FLOAT_EQ(ring_alpha[0], 1.0f);
  for (int i = 1; i < 32; ++i) {
    EXPECT_GT(ring_scale[i], ring_scale[i - 1]);
    EXPECT_LT(offsets[i], offsets[i - 1]);
    const float t = i * 2.0f / 64.0f;
    EXPECT_NEAR(ring_alpha[i], (1 - t) * (1 - t) * (1 - t), 1e-5f);
  }
  EXPECT_EQ(FingerScale(), 1.0f) << "the release ended (it takes 22 frames)";
  // The ring's end: ring and finger hidden, the tap over; the next physics step hides the whole.
  EXPECT_FALSE(indicator->Ring->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(Shown(finger));
  EXPECT_FALSE(indicator->Tapping());
  Frames(1);
  EXPECT_FALSE(indicator->Shown());
  EXPECT_EQ(capture.Sink().Lines().front().message, "TAP");
}

TEST_F(Grab, TouchAndGrabFollowThePointerWhileCalledAndHideTheStepAfter) {
  // Touch() once: shown at the pointer, hidden again on the second physics step after the call.
  PointerAt({100, 100});
  indicator->Touch();
  EXPECT_TRUE(indicator->Shown());
  EXPECT_TRUE(Shown(hand));
  EXPECT_FLOAT_EQ(hand->GetTransform().LocalScale().y, 0.6f) << "springs up from 60 % height";
  Frames(1);
  EXPECT_TRUE(indicator->Shown());
  Frames(1);
  EXPECT_FALSE(indicator->Shown());
  EXPECT_FALSE(indicator->Dragging());

  // Grab() every step: follows the pointer, squashes the hand, then shows the fist.
  for (int i = 0; i < 12; ++i) {
    indicator->Grab();
    PointerAt({100.0f + 10.0f * i, 200});
  }
  EXPECT_EQ(UiAt(), Vec2(200, 200));
  EXPECT_TRUE(indicator->Dragging());
  EXPECT_FALSE(Shown(hand));
  EXPECT_TRUE(Shown(fist));
  // While grabbing a tap does nothing, not even move.
  platform::Input::QueueMove({900, 900});
  indicator->Grab();
  Frames(1);
  indicator->Grab();
  indicator->Tap();
  EXPECT_FALSE(indicator->Tapping());
  EXPECT_EQ(UiAt(), Vec2(210, 200));
  Frames(2);
  EXPECT_FALSE(indicator->Shown());

  // Touch() during a tap shows no touch animation but follows the pointer; the tap keeps it up.
  indicator->Tap();
  for (int i = 0; i < 3; ++i) {
    indicator->Touch();
    PointerAt({500.0f + i, 500});
  }
  EXPECT_FALSE(Shown(hand));
  EXPECT_TRUE(Shown(finger));
  EXPECT_EQ(UiAt(), Vec2(501, 500));
  Frames(3);
  EXPECT_TRUE(indicator->Shown()) << "the tap is still running";
}

// Deactivation stops the tap's routines before the ring's end could clear the tap.
TEST_F(Grab, SwitchedOffMidTapItHidesAgainOnceBackOn) {
  indicator->Tap();
  Frames(12);
  root->SetActive(false);
  EXPECT_FALSE(indicator->Tapping());
  EXPECT_FALSE(indicator->Shown());
  root->SetActive(true);
  indicator->Touch();
  Frames(2);
  EXPECT_FALSE(indicator->Shown()) << "hidden on the second step after the touch";
}

TEST_F(Grab, TheFollowingParticleMovesWithTheFingerAndLingersAfterIt) {
  SceneObject& trail = world.CreateTemplate("Trail");
  auto& system = trail.AddComponent<platform::ParticleSystem>();
  system.PlayOnAwake = false;
  system.SetStartLifetime(5.0f);
  system.SetStartSize(0.05f);
  system.SetStartSpeed(0.0f);
  indicator->DragParticles = &trail;
  indicator->DragParticleEffect = true;
  Frames(1);
  platform::ParticleSystem* ps = indicator->GetDragParticleSystem();
  ASSERT_NE(ps, nullptr);
  EXPECT_EQ(ps->SimulationSpace, platform::ParticleSpace::Custom);

  PointerAt({540, 960});
  std::vector<Vec3> velocities;
  for (int i = 0; i < 4; ++i) {
    indicator->Grab();
    PointerAt({540.0f + 20.0f * i, 960});
    ASSERT_EQ(ps->ParticleCount(), 1);
    velocities.push_back(ps->Particles()[0].velocity);
  }
  // Emitted where the finger is, then moved by the real displacement per step, with no spike on the
  // first step after standing still.
  EXPECT_LT(glm::length(velocities[1]), 1e-3f);
  EXPECT_GT(glm::length(velocities[3]), 0.1f);
  const platform::Camera* cam = platform::Camera::Main();
  const Vec3 expected = cam->GetTransform().InverseTransformPoint(cam->ScreenToWorldPoint({580, 960, 0.5f}));
  EXPECT_LT(glm::distance(ps->Particles()[0].position, expected), 1e-4f);

  // Lifted: held in place for 0.2 s, then it dies.
  Frames(2);
  EXPECT_EQ(ps->ParticleCount(), 1);
  EXPECT_EQ(ps->Particles()[0].velocity, Vec3(0.0f));
  Frames(14);
  ps->Simulate(0.0f);
  EXPECT_EQ(ps->ParticleCount(), 0);
}

// The particle is made before the first frame only; switching the effect on later used to reach
// for a particle system that was never made.
TEST_F(Grab, AParticleEffectSwitchedOnLaterIsSkipped) {
  Frames(1);
  indicator->DragParticleEffect = true;
  indicator->Grab();
  Frames(3);
  EXPECT_EQ(indicator->GetDragParticleSystem(), nullptr);
  EXPECT_FALSE(indicator->Shown());
}

// --show-touches: a fist that follows the held pointer, a tap where it goes up, whichever of the two
// components runs first in a physics step.
TEST_F(Grab, ShowTouchesFollowsTheHeldPointerAndTapsWhereItGoesUp) {
  root->AddComponent<CShowTouches>();
  Frames(1);
  platform::Input::QueuePress({200, 300});
  Frames(1);
  for (int i = 1; i <= 12; ++i) PointerAt({200.0f + 10.0f * i, 300});
  EXPECT_TRUE(indicator->Shown());
  EXPECT_TRUE(indicator->Dragging());
  EXPECT_TRUE(Shown(fist)) << "the open hand closed";
  EXPECT_EQ(UiAt(), Vec2(310, 300));
  platform::Input::QueueRelease(Vec2(330, 310));
  Frames(2);
  EXPECT_TRUE(indicator->Tapping());
  EXPECT_TRUE(Shown(finger));
  EXPECT_EQ(UiAt(), Vec2(330, 310));
  Frames(60);
  EXPECT_FALSE(indicator->Shown()) << "gone once the tap's ring has ended";
}

}  // namespace
