// Motion loops: a bob that never drifts, an additive drift, loops that add up on one object, the
// rotation a local or world loop settles on, a rigid body moved kinematically in its steps, the
// forecast, a loop with nothing to drive, and a loop read from a scene file.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MotionFixture.h"
#include "motion/CMotionController.h"
#include "motion/CMotionLoop.h"
#include "motion/RegisterMotionTypes.h"
#include "platform/assets/SceneLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/RenderTypes.h"

namespace {

using MotionLoop::CMotionController;
using MotionLoop::CMotionLoop;
using MotionLoop::MotionSpace;
using platform::SceneObject;

// The default shape, (0, 0), (0.5, 1), (1, 0) with flat keys, worked out by hand: a smoothstep up
// and back each second.
float Bump(double t) {
  double u = std::fmod(t, 1.0);
  if (u > 0.5) u = 1.0 - u;
  const double s = u / 0.5;
  return static_cast<float>(3 * s * s - 2 * s * s * s);
}

// From 0 to 1 over the first second, then held: a loop that settles on its target.
platform::Curve Settle() {
  platform::Curve c({{0, 0, 1, 1}, {1, 1, 1, 1}});
  return c;
}

class MotionLoops : public MotionTest {
 protected:
  CMotionLoop& LoopOn(SceneObject& o) {
    CMotionLoop& l = o.AddComponent<CMotionLoop>();
    l.ObjectTransform = &o;
    return l;
  }
};

TEST_F(MotionLoops, ANonAdditiveBobOscillatesAboutTheStartAndNeverDrifts) {
  SceneObject& o = world.CreateObject("Bobber");
  o.GetTransform().SetPosition({2, 3, 4});
  LoopOn(o).TargetPosition = Vec3(0, 1, 0);
  float highest = 0.0f;
  for (int i = 0; i < 600; ++i) {  // 12 s
    Frames(1);
    const float y = o.GetTransform().Position().y - 3.0f;
    ASSERT_NEAR(y, Bump(platform::Time::NowPrecise()), 1e-4f) << "frame " << i;
    highest = std::max(highest, y);
  }
  EXPECT_NEAR(highest, 1.0f, 1e-4f);
  EXPECT_EQ(o.GetTransform().Position().x, 2.0f);
  EXPECT_EQ(o.GetTransform().Position().z, 4.0f);
}

TEST_F(MotionLoops, AnAdditiveLoopIntegratesItsSampleAndDriftsAtHalfAUnitPerSecond) {
  SceneObject& o = world.CreateObject("Drifter");
  CMotionLoop& l = LoopOn(o);
  l.TargetPosition = Vec3(0, 1, 0);
  l.IsAdditive = true;
  Frames(500);  // 10 s
  EXPECT_NEAR(o.GetTransform().Position().y, 5.0f, 0.03f);
}

TEST_F(MotionLoops, LoopsOnOneObjectAddUpInsteadOfOverwritingEachOther) {
  SceneObject& o = world.CreateObject("Both");
  LoopOn(o).TargetPosition = Vec3(0, 1, 0);
  CMotionLoop& sideways = LoopOn(o);
  sideways.TargetPosition = Vec3(2, 0, 0);
  sideways.Space = MotionSpace::WorldSpace;
  CMotionLoop& turn = LoopOn(o);
  turn.TargetRotation = Vec3(0, 90, 0);
  turn.Curve = Settle();
  turn.MotionWrapMode = platform::WrapMode::Clamp;
  Frames(50);  // 1 s: the bumps are back at 0 and the turn has settled
  std::vector<CMotionController*> controllers;
  o.GetComponents(controllers);
  EXPECT_EQ(controllers.size(), 1u);
  EXPECT_NEAR(o.GetTransform().Position().y, Bump(platform::Time::NowPrecise()), 1e-4f);
  Frames(12);  // 1.24 s
  const float a = Bump(platform::Time::NowPrecise());
  EXPECT_NEAR(o.GetTransform().Position().y, a, 1e-4f);
  EXPECT_NEAR(o.GetTransform().Position().x, 2.0f * a, 1e-4f);
  EXPECT_LT(platform::QuatAngle(o.GetTransform().Rotation(), platform::QuatFromEuler({0, 90, 0})), 0.01f);
}

// The pose a settled rotation loop reaches is the start pose turned by the target: on the right
// for a local loop, on the left for a world one.
TEST_F(MotionLoops, ARotationLoopSettlesOnItsTargetInItsOwnSpace) {
  const glm::quat start = platform::QuatFromEuler({10, 30, 0});
  const glm::quat target = platform::QuatFromEuler({40, 0, 60});
  struct Case {
    MotionSpace space;
    glm::quat want;
  } cases[] = {{MotionSpace::LocalSpace, start * target}, {MotionSpace::WorldSpace, target * start}};
  for (const Case& c : cases) {
    SceneObject& o = world.CreateObject("Turner");
    o.GetTransform().SetRotation(start);
    CMotionLoop& l = LoopOn(o);
    l.TargetRotation = Vec3(40, 0, 60);
    l.Space = c.space;
    l.Curve = Settle();
    l.MotionWrapMode = platform::WrapMode::Clamp;
    Frames(60);
    // Float rounding shows as a few hundredths of a degree; the wrong side was 8 degrees off.
    EXPECT_LT(platform::QuatAngle(o.GetTransform().Rotation(), c.want), 0.1f) << static_cast<int>(c.space);
    world.DestroyImmediate(o);
  }
}

TEST_F(MotionLoops, APulseScalesFromTheStartScaleTowardsTargetScaleTimesIt) {
  SceneObject& o = world.CreateObject("Heart");
  o.GetTransform().SetLocalScale({2, 2, 2});
  CMotionLoop& l = LoopOn(o);
  l.TargetScale = Vec3(1.5f);
  Frames(1);
  EXPECT_EQ(l.DifferenceScale, Vec3(1.0f));  // 1.5 x 2 - 2
  Frames(12);  // 0.26 s
  EXPECT_NEAR(o.GetTransform().LocalScale().x, 2.0f + Bump(platform::Time::NowPrecise()), 1e-4f);
}

TEST_F(MotionLoops, ARemappedCurveSpansTheRemapRange) {
  SceneObject& o = world.CreateObject("Remapped");
  CMotionLoop& l = LoopOn(o);
  l.TargetPosition = Vec3(0, 1, 0);
  l.RemapMin = -1.0f;  // the bump now runs -1 .. 1
  l.Momentum = 0.5f;
  Frames(26);  // the first frame is at time 0, so this one is at 0.5 s: the top
  EXPECT_NEAR(o.GetTransform().Position().y, 0.5f, 1e-4f);
  Frames(25);  // 1 s: the bottom
  EXPECT_NEAR(o.GetTransform().Position().y, -0.5f, 1e-4f);
}

// A loop with a body drives the body only, through its kinematic move in each physics step; the
// transform it also names is left alone.
TEST_F(MotionLoops, ALoopWithABodyMovesItKinematicallyInItsSteps) {
  platform::RegisterPhysicsTypes();
  SceneObject& platform_obj = world.CreateObject("Lift");
  platform_obj.AddComponent<platform::BoxCollider>();
  auto& rb = platform_obj.AddComponent<platform::RigidBody>();
  rb.SetKinematic(true);
  SceneObject& other = world.CreateObject("Other");
  CMotionLoop& l = platform_obj.AddComponent<CMotionLoop>();
  l.ObjectRigidbody = &rb;
  l.ObjectTransform = &other;
  l.TargetPosition = Vec3(0, 2, 0);
  // A resting box on the lift goes up with it: the move is a kinematic one that pushes.
  SceneObject& box = world.CreateObject("Box");
  box.GetTransform().SetPosition({0, 1.0f, 0});
  box.AddComponent<platform::BoxCollider>();
  box.AddComponent<platform::RigidBody>();
  Frames(30);
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    // The loop ran in the step before this frame's callbacks, at the step's time.
    EXPECT_NEAR(platform_obj.GetTransform().Position().y, 2.0f * Bump(platform::Time::NowPrecise()), 1e-3f) << i;
  }
  EXPECT_EQ(other.GetTransform().Position(), Vec3(0.0f));
  EXPECT_EQ(platform_obj.GetComponent<CMotionController>()->ObjectRigidbody.Get(), &rb);
  EXPECT_GT(box.GetTransform().Position().y, 1.5f);  // carried up, not left behind
}

TEST_F(MotionLoops, TheForecastIsWhereTheLoopsTakeTheObject) {
  SceneObject& o = world.CreateObject("Forecast");
  o.GetTransform().SetPosition({1, 0, 0});
  LoopOn(o).TargetPosition = Vec3(0, 1, 0);
  CMotionLoop& spin = LoopOn(o);
  spin.TargetRotation = Vec3(0, 45, 0);
  spin.Space = MotionSpace::WorldSpace;
  Frames(7);
  for (float ahead : {0.1f, 0.36f, 1.3f}) {
    Vec3 p;
    glm::quat q;
    ASSERT_TRUE(spin.ForecastWorldPose(ahead, p, q));
    const int frames = static_cast<int>(std::lround(ahead / 0.02f));
    Frames(frames);
    EXPECT_NEAR(glm::length(p - o.GetTransform().Position()), 0.0f, 1e-3f) << ahead;
    EXPECT_LT(platform::QuatAngle(q, o.GetTransform().Rotation()), 0.05f) << ahead;
  }
  CMotionLoop& idle = world.CreateObject("Nothing").AddComponent<CMotionLoop>();
  Vec3 p;
  glm::quat q;
  EXPECT_FALSE(idle.ForecastWorldPose(1.0f, p, q));
}

// Neither a body nor a transform: no controller is found, and the loop does nothing at all.
TEST_F(MotionLoops, ALoopWithNothingToDriveDoesNothing) {
  platform::ScopedLogCapture capture;
  SceneObject& o = world.CreateObject("Loose");
  CMotionLoop& l = o.AddComponent<CMotionLoop>();
  l.TargetPosition = Vec3(0, 1, 0);
  Frames(20);
  EXPECT_FALSE(l.Controller);
  EXPECT_EQ(o.GetTransform().Position(), Vec3(0.0f));
  EXPECT_TRUE(capture.Sink().Messages(platform::LogChannel::Diagnostics).empty());
}

TEST_F(MotionLoops, AScenePlacesALoopWithItsModesByName) {
  RegisterMotionTypes();
  platform::RegisterRenderTypes();
  platform::SceneLoader loader(std::filesystem::temp_directory_path());
  loader.LoadSceneText(world, "scenes/Loop.json", R"({"objects": [{"name": "Sign", "components": [
    {"type": "CMotionLoop", "fields": {"ObjectTransform": {"ref": "Sign"}, "MotionWrapMode": "PingPong",
      "Space": "WorldSpace", "TargetPosition": [0, 0, 1],
      "Curve": {"Keys": [{"Time": 0, "Value": 0, "OutTangent": 1}, {"Time": 1, "Value": 1, "InTangent": 1}]}}}]}]})");
  SceneObject& sign = *world.Roots().back();
  auto* l = sign.GetComponent<CMotionLoop>();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->Space, MotionSpace::WorldSpace);
  Frames(76);  // 1.5 s: a ping-pong ramp is on its way back, at 0.5
  EXPECT_EQ(l->Curve.PreWrapMode(), platform::WrapMode::PingPong);
  EXPECT_NEAR(sign.GetTransform().Position().z, 0.5f, 1e-4f);
}

}  // namespace
