// Homing guidance: straight at a target, onto a moving one, the turn-rate limit, the miss of a
// target behind, and nothing before Init() or for a flight straight along the line.
#include <gtest/gtest.h>

#include <cmath>

#include "MotionFixture.h"
#include "motion/CHommingGuidance.h"
#include "platform/core/Transform.h"
#include "platform/physics/SphereCollider.h"

namespace {

using platform::SceneObject;

class Homing : public MotionTest {
 protected:
  CHommingGuidance& Launch(Vec3 from, Vec3 direction, SceneObject& target, float speed = 8.0f) {
    SceneObject& o = world.CreateObject("Missile");
    o.GetTransform().SetPosition(from);
    o.AddComponent<platform::SphereCollider>().SetTrigger(true);
    auto& rb = o.AddComponent<platform::RigidBody>();
    rb.SetUseGravity(false);
    CHommingGuidance& g = o.AddComponent<CHommingGuidance>();
    g.Target = &target;
    g.LaunchDirection = direction;
    g.MaxSpeed = speed;
    g.Init();
    return g;
  }
  SceneObject& Target(Vec3 at) {
    SceneObject& t = world.CreateObject("Target");
    t.GetTransform().SetPosition(at);
    return t;
  }
  static float Distance(const SceneObject& a, const SceneObject& b) {
    return glm::length(a.GetTransform().Position() - b.GetTransform().Position());
  }
};

TEST_F(Homing, ABodyLaunchedStraightAtAStillTargetKeepsItsLineAndArrives) {
  SceneObject& t = Target({0, 0, 10});
  CHommingGuidance& g = Launch({0, 0, 0}, {0, 0, 1}, t);
  Frames(60);  // the velocity set in the first frame's update, then 59 steps at 8 m/s: 9.44 m
  EXPECT_FALSE(g.GetIsMissed());
  EXPECT_EQ(g.SumOfErrorDeg, 0.0f);
  EXPECT_NEAR(g.GetSceneObject().GetTransform().Position().x, 0.0f, 1e-5f);
  EXPECT_NEAR(Distance(g.GetSceneObject(), t), 0.56f, 0.01f);
  // Far and aligned: the gentle turn rate holds from then on.
  EXPECT_EQ(g.CurrRotationRateDeg, 10.0f);
}

TEST_F(Homing, ABodyLaunchedAcrossHomesOntoATargetThatMoves) {
  SceneObject& t = Target({0, 0, 8});
  CHommingGuidance& g = Launch({0, 0, 0}, {0, 0.5f, 1}, t, 6.0f);
  float closest = 1e9f;
  for (int i = 0; i < 150 && closest >= 0.3f; ++i) {
    t.GetTransform().SetPosition(t.GetTransform().Position() + Vec3(0.3f * 0.02f, 0, 0));  // 0.3 m/s sideways
    Frames(1);
    closest = std::min(closest, Distance(g.GetSceneObject(), t));
  }
  EXPECT_LT(closest, 0.3f);  // a hit, before any miss was counted
  EXPECT_FALSE(g.GetIsMissed());
}

// A target behind asks for a half turn every frame: the error sum passes 2000 soon after 0.5 s,
// steering stops and the body falls.
TEST_F(Homing, ATargetBehindIsMissedAndTheBodyFalls) {
  SceneObject& t = Target({0, 0, -1});
  CHommingGuidance& g = Launch({0, 5, 0}, {0, 0, 1}, t, 20.0f);
  int frames = 0;
  while (!g.GetIsMissed() && frames < 200) {
    Frames(1);
    ++frames;
  }
  ASSERT_TRUE(g.GetIsMissed());
  EXPECT_GT(frames, 10);
  EXPECT_LT(frames, 40);
  EXPECT_FALSE(g.GuidanceEnabled);
  const float y = g.GetSceneObject().GetTransform().Position().y;
  Frames(25);
  EXPECT_LT(g.GetSceneObject().GetTransform().Position().y, y - 0.5f);  // gravity is on
}

// At 60 frames a second a 30° error at Kp 0.5 asks for 15° in a frame (900°/s); the 100°/s
// limit allows 1.67°.
TEST_F(Homing, TheTurnIsCutToTheRateLimit) {
  SceneObject& t = Target({0, 0, 0});
  const float rad = 30.0f * 3.14159265f / 180.0f;
  t.GetTransform().SetPosition({std::sin(rad) * 2.0f, 0, std::cos(rad) * 2.0f});
  CHommingGuidance& g = Launch({0, 0, 0}, {0, 0, 1}, t);
  g.Steer(1.0f / 60.0f);
  EXPECT_NEAR(std::atan2(g.Dir.x, g.Dir.z) * 180.0f / 3.14159265f, 100.0f / 60.0f, 1e-3f);
  EXPECT_NEAR(glm::length(g.mRigidBody->Velocity()), 8.0f, 1e-4f);
}

TEST_F(Homing, NothingSteersBeforeInitAndAFlightAlongTheLineStaysFinite) {
  SceneObject& t = Target({0, 0, 10});
  SceneObject& o = world.CreateObject("Unlaunched");
  CHommingGuidance& idle = o.AddComponent<CHommingGuidance>();
  idle.Target = &t;
  idle.MaxSpeed = 5.0f;
  Frames(5);  // enabled by default, but there is no body or timer yet
  EXPECT_FALSE(idle.IsInitialised());
  EXPECT_EQ(o.GetTransform().Position(), Vec3(0.0f));

  struct Case {
    Vec3 to;
    float angle;
  } cases[] = {{{0, 0, 5}, 0.0f}, {{0, 0, -5}, 180.0f}, {{0, 0, 0}, 0.0f}};
  for (const Case& c : cases) {
    Vec3 axis;
    EXPECT_EQ(CHommingGuidance::HeadingError({0, 0, 1}, c.to, axis), c.angle);
    EXPECT_NEAR(glm::length(axis), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(axis, Vec3(0, 0, 1)), 0.0f, 1e-5f);
  }
  // Straight away from the target: it turns (about some axis) instead of flying on at NaN.
  SceneObject& behind = Target({0, 0, -10});
  CHommingGuidance& g = Launch({0, 0, 0}, {0, 0, 1}, behind);
  Frames(10);
  EXPECT_TRUE(std::isfinite(g.Dir.x) && std::isfinite(g.Dir.y) && std::isfinite(g.Dir.z));
  EXPECT_LT(g.Dir.z, 0.99f);
}

}  // namespace
