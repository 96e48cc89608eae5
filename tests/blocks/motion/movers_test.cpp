// Simple movers: the ends and turns of the ping-pong mover and rotater and their forecasts, the
// arc and its completion (also of no length), the held-velocity window, the keyboard driving and
// the texture scroll.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MotionFixture.h"
#include "motion/CConstantVelocityController.h"
#include "motion/CNavigationInput.h"
#include "motion/CObjectMover.h"
#include "motion/CObjectRotater.h"
#include "motion/CSinusPathController.h"
#include "motion/CTextureOffsetAnimation.h"
#include "platform/core/Input.h"
#include "platform/core/Transform.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"

namespace {

using platform::SceneObject;

class Movers : public MotionTest {};

// With the defaults: 0.3 m one way at 0.1 m/s, the turn in the frame after the limit, the same
// back; the far end overshoots by at most one frame's travel and the near end comes back to it.
TEST_F(Movers, ThePingPongMoverTurnsAtEachEndAndComesBack) {
  SceneObject& o = world.CreateObject("Slider");
  CObjectMover& m = o.AddComponent<CObjectMover>();
  m.MovementAxis = Vec3(1, 0, 0);
  const float step = 0.1f * 0.02f;
  std::vector<float> xs;
  for (int i = 0; i < 700; ++i) {
    Frames(1);
    xs.push_back(o.GetTransform().Position().x);
  }
  const float far_end = *std::max_element(xs.begin(), xs.begin() + 300);
  EXPECT_GE(far_end, 0.3f - 1e-4f);
  EXPECT_LE(far_end, 0.3f + step + 1e-4f);
  const size_t turn = static_cast<size_t>(std::max_element(xs.begin(), xs.begin() + 300) - xs.begin());
  EXPECT_LT(xs[turn + 1], xs[turn]);  // the frame after the limit goes back
  EXPECT_NEAR(xs[2 * turn + 1], 0.0f, 1e-4f);  // as many frames back as out
  EXPECT_GT(xs[2 * turn + 2], xs[2 * turn + 1]);  // and out again
  const float near_end = *std::min_element(xs.begin(), xs.end());
  EXPECT_GE(near_end, -1e-4f);  // never past the start
}

TEST_F(Movers, ThePingPongRotaterSwingsAboutItsPivotAndBack) {
  SceneObject& pivot = world.CreateObject("Hinge");
  pivot.GetTransform().SetPosition({1, 0, 0});
  SceneObject& gate = world.CreateObject("Gate");
  CObjectRotater& r = gate.AddComponent<CObjectRotater>();
  r.PivotGameObject = &pivot;
  r.RotationAxis = Vec3(0, 1, 0);
  Frames(50);  // 1 s at 90°/s: a quarter turn about the hinge, from (0,0,0) to (1,0,1)
  EXPECT_NEAR(glm::length(gate.GetTransform().Position() - Vec3(1, 0, 1)), 0.0f, 0.04f);
  EXPECT_NEAR(glm::length(gate.GetTransform().Position() - Vec3(1, 0, 0)), 1.0f, 1e-4f);  // on the circle
  Frames(50);  // and back
  EXPECT_NEAR(glm::length(gate.GetTransform().Position()), 0.0f, 0.04f);
  EXPECT_LT(platform::QuatAngle(gate.GetTransform().Rotation(), glm::quat(1, 0, 0, 0)), 2.0f);
}

// The forecast follows the rule through its turns: it is where the object then is.
TEST_F(Movers, TheForecastOfAMoverAndARotaterIsWhereTheyGo) {
  SceneObject& slider = world.CreateObject("Slider");
  CObjectMover& m = slider.AddComponent<CObjectMover>();
  m.MovementAxis = Vec3(0, 0, 1);
  m.MoveDeltaMeterPerSec = 1.0f;
  m.MaximumMoveDistanceMeter = 0.5f;
  SceneObject& gate = world.CreateObject("Gate");
  gate.GetTransform().SetPosition({2, 0, 0});
  CObjectRotater& r = gate.AddComponent<CObjectRotater>();
  r.RotationAxis = Vec3(0, 1, 0);
  r.MaximumRotationDegree = 60.0f;
  Frames(3);
  for (float ahead : {0.2f, 0.74f, 1.9f}) {
    Vec3 mp, rp;
    glm::quat mq, rq;
    ASSERT_TRUE(m.ForecastWorldPose(ahead, mp, mq));
    ASSERT_TRUE(r.ForecastWorldPose(ahead, rp, rq));
    Frames(static_cast<int>(std::lround(ahead / 0.02f)));
    EXPECT_NEAR(glm::length(mp - slider.GetTransform().Position()), 0.0f, 1e-4f) << ahead;
    EXPECT_NEAR(glm::length(rp - gate.GetTransform().Position()), 0.0f, 1e-4f) << ahead;
    EXPECT_LT(platform::QuatAngle(rq, gate.GetTransform().Rotation()), 0.01f) << ahead;
  }
}

TEST_F(Movers, AnArcRisesToItsHeightAtTheMiddleAndLandsOnceWithItsCallback) {
  SceneObject& o = world.CreateObject("Disc");
  CSinusPathController& arc = o.AddComponent<CSinusPathController>();
  std::vector<SceneObject*> landed;
  arc.OnSinusPathCompleted = [&landed](SceneObject& s) { landed.push_back(&s); };
  arc.SetParams(Vec3(0, 0, 0), Vec3(0, 0, 4), 4.0f, 1.0f);  // 1 s of flight
  Frames(25);
  EXPECT_NEAR(glm::length(o.GetTransform().Position() - Vec3(0, 1, 2)), 0.0f, 1e-4f);
  Vec3 p;
  glm::quat q;
  ASSERT_TRUE(arc.ForecastWorldPose(0.25f, p, q));
  EXPECT_NEAR(glm::length(p - Vec3(0, std::sin(0.75f * 3.14159265f), 3)), 0.0f, 1e-4f);
  int more = 0;
  while (landed.empty() && more < 40) {
    Frames(1);
    ++more;
  }
  EXPECT_NEAR(more, 25, 1);  // the other half second (fifty steps of 0.02 sum a hair under 1)
  EXPECT_EQ(landed, std::vector<SceneObject*>{&o});
  EXPECT_NEAR(glm::length(o.GetTransform().Position() - Vec3(0, 0, 4)), 0.0f, 1e-5f);
  EXPECT_FALSE(arc.StartRescue);
  EXPECT_FALSE(arc.ForecastWorldPose(0.1f, p, q));
  Frames(5);
  EXPECT_EQ(landed.size(), 1u);
}

// An arc of no length is over in its first step, at any speed (0 / 0 would place it at NaN).
TEST_F(Movers, AnArcOfNoLengthLandsAtOnce) {
  for (float speed : {20.0f, 0.0f}) {
    SceneObject& o = world.CreateObject("Still");
    CSinusPathController& arc = o.AddComponent<CSinusPathController>();
    int landed = 0;
    arc.OnSinusPathCompleted = [&landed](SceneObject&) { ++landed; };
    arc.SetParams(Vec3(1, 2, 3), Vec3(1, 2, 3), speed, 0.5f);
    Frames(1);
    EXPECT_EQ(landed, 1) << speed;
    EXPECT_EQ(o.GetTransform().Position(), Vec3(1, 2, 3)) << speed;
    world.DestroyImmediate(o);
  }
}

TEST_F(Movers, AHeldVelocityActsOnlyInsideItsWindow) {
  SceneObject& o = world.CreateObject("Held");
  o.AddComponent<platform::SphereCollider>();
  auto& rb = o.AddComponent<platform::RigidBody>();
  rb.SetUseGravity(false);
  CConstantVelocityController& c = o.AddComponent<CConstantVelocityController>();
  c.ConstantVelocity = Vec3(0, 0, 3);
  c.UpdateTimeSec = 0.5f;
  c.SetTime = 0.0f;
  Frames(5);  // the first five steps are left to whatever launched the body
  EXPECT_EQ(rb.Velocity(), Vec3(0.0f));
  Frames(5);
  EXPECT_EQ(rb.Velocity(), Vec3(0, 0, 3));
  rb.SetVelocity(Vec3(0, 0, 1));  // held again at the next step
  Frames(1);
  EXPECT_EQ(rb.Velocity(), Vec3(0, 0, 3));
  Frames(20);  // past 0.5 s: no longer held
  rb.SetVelocity(Vec3(0, 0, 1));
  Frames(1);
  EXPECT_NEAR(rb.Velocity().z, 1.0f, 1e-4f);
}

class Driving : public MotionTest {
 protected:
  Driving() { platform::Input::Reset(); }
  ~Driving() override { platform::Input::Reset(); }
};

TEST_F(Driving, TurningWinsOverSpeedAndTheSpeedStaysInItsRange) {
  SceneObject& car = world.CreateObject("Car");
  CNavigationInput& nav = car.AddComponent<CNavigationInput>();
  nav.MaxSpeedMetersPerSec = 1.0f;
  platform::Input::QueueKeyDown(platform::Key::D);
  platform::Input::QueueKeyDown(platform::Key::W);
  Frames(25);  // D wins: half a second of turning at 120°/s, no speed
  EXPECT_NEAR(car.GetTransform().EulerAngles().y, 60.0f, 3.0f);
  EXPECT_EQ(nav.GetSpeedMetersPerSec(), 0.0f);
  platform::Input::QueueKeyUp(platform::Key::D);
  Frames(50);  // W alone for a second: 10 m/s² would give 10, held at the maximum
  EXPECT_EQ(nav.GetSpeedMetersPerSec(), 1.0f);
  platform::Input::QueueKeyUp(platform::Key::W);
  platform::Input::QueueKeyDown(platform::Key::S);
  Frames(10);
  EXPECT_EQ(nav.GetSpeedMetersPerSec(), 0.0f);
  Vec3 p;
  glm::quat q;
  EXPECT_FALSE(nav.ForecastWorldPose(1.0f, p, q));  // a player drives it
}

TEST_F(Movers, AScrollingTextureMovesItsOwnMaterialOnly) {
  SceneObject& belt = world.CreateObject("Belt");
  auto& r = belt.AddComponent<platform::MeshRenderer>();
  auto shared = std::make_shared<platform::Material>();
  r.SetSharedMaterial(shared);
  CTextureOffsetAnimation& scroll = belt.AddComponent<CTextureOffsetAnimation>();
  scroll.OffsetPerSec = Vec2(1, 0);
  Frames(3);  // times 0, 0.02 and 0.04 added up
  EXPECT_NEAR(r.GetMaterial().MainTextureOffset().x, 0.06f, 1e-5f);
  EXPECT_EQ(shared->MainTextureOffset(), Vec2(0.0f));
}

}  // namespace
