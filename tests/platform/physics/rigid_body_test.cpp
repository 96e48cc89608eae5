// Rigid bodies: force arithmetic, drag, gravity, sleeping and the velocity-write wake rule,
// kinematic moves, angular limits and freezing.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/SphereCollider.h"
#include "PhysicsScene.h"

namespace physics_test {
namespace {

// Each test builds a fresh scene, puts in a floating sphere or a disc resting on the ground, and
// changes it through the body's setters or a hook run in the fixed update. It then advances whole
// steps with StepPhysics and reads back velocity, position or sleep state. Expected values are
// worked out by hand from kStep, so they hold only while the scene steps by 0.02 s. Many checks
// come straight after a call, before the next step, because whether a change shows at once or only
// after a step is part of what is tested.
constexpr float kStep = 0.02f;

// The tolerance applies to each axis by itself, and the checks are non-fatal, so one failure can
// report all the axes that are off.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tol) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

// A free body in space: no gravity, no drag, nothing to touch.
RigidBody& FloatingBody(PhysicsScene& s, float mass) {
  SceneObject& o = s.world.CreateObject("Body");
  // The radius matters beyond contact: a solid sphere has I/m = 0.4·r² = 0.1 here, and the spin
  // limits in the sleep threshold test are derived from it.
  o.AddComponent<SphereCollider>().SetRadius(0.5f);
  auto& rb = o.AddComponent<RigidBody>();
  rb.SetMass(mass);
  rb.SetUseGravity(false);
  // Linear drag is left at its default, which has to be zero for the tests that expect an
  // unchanged velocity after several steps.
  rb.SetAngularDrag(0.0f);
  return rb;
}

// A force added in FixedUpdate acts in that same step: dv = F·dt/m exactly, so the velocity
// controller's (m·target − m·v)/dt lands on the target in one step.
TEST(RigidBodyForce, ContinuousForceFromFixedUpdateReachesTargetInThatStep) {
  PhysicsScene s;
  RigidBody& rb = FloatingBody(s, 2.5f);
  rb.SetVelocity({1.0f, 0.0f, -2.0f});
  const glm::vec3 target(3.0f, 0.5f, 4.0f);
  int calls = 0;
  glm::vec3 seen_next_step(0.0f);
  auto& hook = rb.GetSceneObject().AddComponent<FixedHook>();
  hook.fn = [&] {
    if (calls == 0) {
      const float dt = Time::FixedDeltaTime();
      // With mass 2.5 the missing velocity is (2, 0.5, 6), so the force is (250, 62.5, 750) N, and
      // one step of 0.02 s turns it back into exactly that difference.
      rb.AddForce((rb.Mass() * target - rb.Mass() * rb.Velocity()) / dt);
    } else if (calls == 1) {
      // The second call runs before the second step moves anything, so it sees what the first step
      // alone produced.
      seen_next_step = rb.Velocity();
    }
    // From the third call on the hook does nothing, so a force left over from the first step would
    // show up as extra velocity.
    ++calls;
  };
  s.StepPhysics(2);
  ExpectNear(seen_next_step, target, 1e-5f);
  // The force was cleared after its step.
  s.StepPhysics(3);
  ExpectNear(rb.Velocity(), target, 1e-5f);
}

TEST(RigidBodyForce, EachModeChangesVelocityByItsRule) {
  struct Case {
    ForceMode mode;
    glm::vec3 amount;
    glm::vec3 expected_dv;  // mass 2, step 0.02 s
    bool at_once;           // visible before the step
  };
  // Force divides by mass and multiplies by the step: 10 · 0.02 / 2 = 0.1. Acceleration leaves out
  // the mass: 5 · 0.02 = 0.1. Impulse leaves out the step: 3 / 2 = 1.5. VelocityChange leaves out
  // both.
  const Case cases[] = {
      {ForceMode::Force, {10.0f, 0.0f, 0.0f}, {10.0f * kStep / 2.0f, 0.0f, 0.0f}, false},
      {ForceMode::Acceleration, {0.0f, 5.0f, 0.0f}, {0.0f, 5.0f * kStep, 0.0f}, false},
      {ForceMode::Impulse, {0.0f, 0.0f, 3.0f}, {0.0f, 0.0f, 1.5f}, true},
      {ForceMode::VelocityChange, {1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    PhysicsScene s;
    RigidBody& rb = FloatingBody(s, 2.0f);
    s.StepPhysics(1);  // in physics
    rb.AddForce(c.amount, c.mode);
    // Force and Acceleration are still pending here and must read as zero, while the other two are
    // already in the velocity.
    ExpectNear(rb.Velocity(), c.at_once ? c.expected_dv : glm::vec3(0.0f), 1e-6f);
    s.StepPhysics(1);
    // For the immediate modes this repeats the same expected value, which shows that the step does
    // not apply them a second time.
    ExpectNear(rb.Velocity(), c.expected_dv, 1e-6f);
  }
}

TEST(RigidBodyForce, KinematicBodiesIgnoreForces) {
  PhysicsScene s;
  RigidBody& rb = FloatingBody(s, 1.0f);
  rb.SetKinematic(true);
  s.StepPhysics(1);
  // One immediate and one pending mode are tried. The impulse alone would carry a dynamic 1 kg
  // body 4 m in the two steps.
  rb.AddForce({100.0f, 0.0f, 0.0f}, ForceMode::Impulse);
  rb.AddForce({100.0f, 0.0f, 0.0f});
  s.StepPhysics(2);
  ExpectNear(rb.GetTransform().Position(), glm::vec3(0.0f), 1e-6f);
}

TEST(RigidBodyMotion, DragScalesVelocityByOneOverOnePlusDragDtPerStep) {
  PhysicsScene s;
  RigidBody& rb = FloatingBody(s, 1.0f);
  rb.SetDrag(2.0f);
  rb.SetVelocity({5.0f, 0.0f, 0.0f});
  s.StepPhysics(1);
  // 5 / 1.04 ≈ 4.808 after one step. The next step divides the reduced value again, giving 5 /
  // 1.0816 ≈ 4.623.
  EXPECT_NEAR(rb.Velocity().x, 5.0f / (1.0f + 2.0f * kStep), 1e-4f);
  s.StepPhysics(1);
  EXPECT_NEAR(rb.Velocity().x, 5.0f / std::pow(1.0f + 2.0f * kStep, 2.0f), 1e-4f);
}

TEST(RigidBodyMotion, GravitySwitchAndWorldGravity) {
  PhysicsScene s;
  RigidBody& falling = FloatingBody(s, 1.0f);
  falling.SetUseGravity(true);
  RigidBody& floating = FloatingBody(s, 1.0f);
  // Both bodies are created at the origin with radius 0.5, so without this move they would overlap
  // and push each other apart.
  floating.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
  EXPECT_FLOAT_EQ(glm::length(s.physics.Gravity()), 9.81f);
  s.StepPhysics(1);
  EXPECT_NEAR(falling.Velocity().y, -9.81f * kStep, 1e-5f);
  EXPECT_EQ(floating.Velocity(), glm::vec3(0.0f));

  s.physics.SetGravity({0.0f, 0.0f, -2.0f});
  // Clears the roughly -0.196 m/s gained in the first step, so the next reading holds only the new
  // gravity's share, -0.04 along z.
  falling.SetVelocity({0.0f, 0.0f, 0.0f});
  s.StepPhysics(1);
  ExpectNear(falling.Velocity(), {0.0f, 0.0f, -2.0f * kStep}, 1e-5f);

  // Switched on later (guidance that gives up): it starts to fall.
  floating.SetUseGravity(true);
  // The body was still at rest until now, so a single step of the current world gravity gives the
  // whole expected -0.04.
  s.StepPhysics(1);
  EXPECT_NEAR(floating.Velocity().z, -2.0f * kStep, 1e-5f);
}

TEST(RigidBodyMotion, AngularVelocityIsClampedToItsMaximum) {
  PhysicsScene s;
  RigidBody& rb = FloatingBody(s, 1.0f);
  // Guidance sets the spin and its maximum to the same length: nothing is cut.
  const glm::vec3 spin = glm::vec3(300.0f, 600.0f, 900.0f) * 0.017453292f;  // degrees/s as rad/s
  // The length is about 19.6 rad/s. The maximum is raised before the spin is written, so the spin
  // is at no moment above its limit.
  rb.SetMaxAngularVelocity(glm::length(spin));
  rb.SetAngularVelocity(spin);
  s.StepPhysics(1);
  ExpectNear(rb.AngularVelocity(), spin, 1e-4f);

  rb.SetMaxAngularVelocity(7.0f);

  rb.SetAngularVelocity({0.0f, 20.0f, 0.0f});
  s.StepPhysics(1);
  EXPECT_NEAR(glm::length(rb.AngularVelocity()), 7.0f, 1e-4f);

  // The spin has to be written again as well, because the step before cut it to 7 and raising the
  // limit does not bring it back.
  rb.SetMaxAngularVelocity(20.0f);
  rb.SetAngularVelocity({0.0f, 20.0f, 0.0f});
  s.StepPhysics(1);
  EXPECT_NEAR(glm::length(rb.AngularVelocity()), 20.0f, 1e-3f);
}

TEST(RigidBodyMotion, FrozenRotationAxesStayStill) {
  PhysicsScene s;
  RigidBody& rb = FloatingBody(s, 1.0f);
  rb.SetFreezeRotation(true, false, true);
  rb.SetAngularVelocity({2.0f, 3.0f, 4.0f});
  // Five steps at 3 rad/s turn the body 0.3 rad about y, which leaves its up axis alone. Spin
  // leaking through about x or z would tilt that axis.
  s.StepPhysics(5);
  glm::vec3 w = rb.AngularVelocity();
  EXPECT_EQ(w.x, 0.0f);
  EXPECT_NEAR(w.y, 3.0f, 1e-4f);
  EXPECT_EQ(w.z, 0.0f);
  // Only the turn about y happened.
  glm::vec3 up = rb.GetTransform().Up();
  ExpectNear(up, {0.0f, 1.0f, 0.0f}, 1e-5f);
}

// ---- Sleeping ----

// Threshold 1 J/kg: a body that is not spinning sleeps below √2 ≈ 1.41 m/s, after the sleep delay.
TEST(RigidBodySleep, ThresholdIsEnergyPerUnitMass) {
  struct Case {
    glm::vec3 velocity;
    glm::vec3 spin;
    bool sleeps;
  };
  // A sphere of radius 0.5: I/m = 0.1, so the spin limit is √(2/0.1) ≈ 4.47 rad/s.
  const Case cases[] = {
      {{1.3f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, true},
      {{1.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, false},
      {{0.0f, 0.0f, 0.0f}, {0.0f, 4.0f, 0.0f}, true},
      {{0.0f, 0.0f, 0.0f}, {0.0f, 5.0f, 0.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.velocity.x << " m/s, " << c.spin.y << " rad/s");
    PhysicsScene s;
    // A mass other than 1 shows that mass cancels out: at 1.3 m/s this body carries about 2.5 J,
    // yet it must still sleep.
    RigidBody& rb = FloatingBody(s, 3.0f);
    rb.SetSleepThreshold(1.0f);
    rb.SetVelocity(c.velocity);
    rb.SetAngularVelocity(c.spin);
    // Rounded, because the quotient of two floats can fall just short of a whole number and
    // truncation would then lose a step.
    const int delay_steps = static_cast<int>(std::lround(s.physics.SleepDelay() / kStep));
    s.StepPhysics(delay_steps - 2);
    EXPECT_FALSE(rb.IsSleeping()) << "not before the sleep delay";
    // This ends eight steps past the delay, which leaves slack on both sides of the exact step at
    // which sleep sets in.
    s.StepPhysics(10);
    EXPECT_EQ(rb.IsSleeping(), c.sleeps);
    if (c.sleeps) {
      EXPECT_EQ(rb.Velocity(), glm::vec3(0.0f)) << "a sleeping body reads zero velocity";
      EXPECT_EQ(rb.AngularVelocity(), glm::vec3(0.0f));
    }
  }
}

struct RestingDisc : PhysicsScene {
  // Points into the scene's own object, so it is valid only as long as this scene lives.
  RigidBody* rb = nullptr;
  RestingDisc() {
    Ground();
    rb = Disc("Disc", {0.0f, 0.05f, 0.0f}).GetComponent<RigidBody>();
  }
  // Steps one at a time and stops at the first step that finds the disc asleep, so no extra steps
  // run afterwards. The limit keeps a disc that stays awake from looping forever.
  bool SleepWithin(int steps) {
    for (int i = 0; i < steps && !rb->IsSleeping(); ++i) StepPhysics(1);
    return rb->IsSleeping();
  }
};

TEST(RigidBodySleep, ZeroVelocityWriteLeavesSleepingBodyAsleepNonZeroWakesIt) {
  RestingDisc s;
  ASSERT_TRUE(s.SleepWithin(200));
  s.rb->SetVelocity({0.0f, 0.0f, 0.0f});
  s.rb->SetAngularVelocity({0.0f, 0.0f, 0.0f});
  s.StepPhysics(3);
  EXPECT_TRUE(s.rb->IsSleeping());

  s.rb->SetVelocity({0.0f, 0.0f, 1.0f});
  // The wake happens in the write itself, not in the following step.
  EXPECT_FALSE(s.rb->IsSleeping());
  s.StepPhysics(1);
  // Ground friction takes part of the 1 m/s during the step, so only a lower bound is checked.
  EXPECT_GT(s.rb->Velocity().z, 0.5f);
  EXPECT_GT(s.rb->GetTransform().Position().z, 0.0f);
}

// The wall sweep writes the velocity it read in every step; a resting disc must still fall asleep.
TEST(RigidBodySleep, WritingTheVelocityEveryStepDoesNotKeepABodyAwake) {
  RestingDisc s;
  auto& hook = s.rb->GetSceneObject().AddComponent<FixedHook>();
  RigidBody* rb = s.rb;
  // While the disc still creeps, this writes a non-zero velocity each step. If such a write
  // restarted the sleep delay, the disc would stay awake. Once it sleeps, the velocity reads zero,
  // and writing zero does not wake it.
  hook.fn = [rb] { rb->SetVelocity(rb->Velocity()); };
  s.rb->SetVelocity({0.0f, 0.0f, 0.05f});  // slow enough to be below the threshold at once
  EXPECT_TRUE(s.SleepWithin(60));
}

TEST(RigidBodySleep, WakeUpAndSleep) {
  RestingDisc s;
  ASSERT_TRUE(s.SleepWithin(200));
  s.rb->WakeUp();
  EXPECT_FALSE(s.rb->IsSleeping());
  // An explicit Sleep acts at once, without waiting for the sleep delay.
  s.rb->Sleep();
  EXPECT_TRUE(s.rb->IsSleeping());
  s.StepPhysics(2);
  EXPECT_TRUE(s.rb->IsSleeping());
  // A non-zero force wakes it as a velocity does.
  s.rb->AddForce({0.0f, 0.0f, 50.0f});
  // The body is awake already, although a force of this mode changes the velocity only in the next
  // step.
  EXPECT_FALSE(s.rb->IsSleeping());
}

// A push in the very step a resting body was due to fall asleep is not lost: the throw of a disc
// that had just come to rest left it lying still (and its throw waiting for a stop for ever).
TEST(RigidBodySleep, AForceJustBeforeSleepStillMovesTheBody) {
  int asleep_after = 0;
  {
    RestingDisc s;
    while (!s.rb->IsSleeping() && asleep_after < 400) {
      s.StepPhysics(1);
      ++asleep_after;
    }
    ASSERT_TRUE(s.rb->IsSleeping());
  }
  for (int before = asleep_after - 3; before <= asleep_after + 1; ++before) {
    SCOPED_TRACE(testing::Message() << "pushed after " << before << " of " << asleep_after << " steps");
    RestingDisc s;
    s.StepPhysics(before);
    s.rb->AddForce({0.0f, 0.0f, 100.0f});  // 2 m/s in one step
    s.StepPhysics(1);
    EXPECT_GT(s.rb->Velocity().z, 1.0f);
  }
}

// ---- Placement ----

// Placed and switched between kinematic and dynamic in the same physics step, in either order,
// a body stands where it was placed (the rebuild for the switch used to drop the placement: a
// disc put back on an arc landed a step short of its spot).
TEST(RigidBodyPlacement, PlacedAndSwitchedInOneStepItStandsWherePlaced) {
  for (bool to_kinematic : {false, true})
    for (bool place_first : {false, true}) {
      SCOPED_TRACE(testing::Message() << (to_kinematic ? "to kinematic" : "to dynamic")
                                      << (place_first ? ", placed first" : ", switched first"));
      PhysicsScene s;
      s.Ground();
      SceneObject& d = s.Disc("Disc", {0.0f, 0.05f, 0.0f});
      RigidBody& rb = *d.GetComponent<RigidBody>();
      rb.SetKinematic(!to_kinematic);
      s.StepPhysics(3);
      bool done = false;
      d.AddComponent<FixedHook>().fn = [&] {
        if (done) return;
        done = true;
        if (!place_first) rb.SetKinematic(to_kinematic);
        d.GetTransform().SetPosition({0.0f, 0.05f, 2.0f});
        if (place_first) rb.SetKinematic(to_kinematic);
      };
      s.StepPhysics(3);
      EXPECT_NEAR(d.GetTransform().Position().z, 2.0f, 1e-4f);
      EXPECT_EQ(rb.IsKinematic(), to_kinematic);
    }
}

// A disc put back by setting its position jumps there and keeps its velocity.
TEST(RigidBodyPlacement, SettingTheTransformTeleportsAndKeepsVelocity) {
  PhysicsScene s;
  RigidBody& rb = FloatingBody(s, 1.0f);
  rb.SetVelocity({0.0f, 0.0f, 2.0f});
  s.StepPhysics(2);
  rb.GetTransform().SetPosition({5.0f, 1.0f, 0.0f});
  s.StepPhysics(1);
  // Only the step after the jump counts: 2 · 0.02 = 0.04 along z from the new place. The 0.08
  // travelled earlier is overwritten, and the jump itself adds no velocity.
  ExpectNear(rb.GetTransform().Position(), {5.0f, 1.0f, 2.0f * kStep}, 1e-5f);
  ExpectNear(rb.Velocity(), {0.0f, 0.0f, 2.0f}, 1e-6f);
}

TEST(RigidBodyPlacement, KinematicMovePositionAndRotationApplyInTheNextStep) {
  PhysicsScene s;
  RigidBody& rb = FloatingBody(s, 1.0f);
  rb.SetKinematic(true);
  s.StepPhysics(1);
  // MovePosition takes a target position, not an offset, hence the sum with the current position.
  rb.MovePosition(rb.Position() + glm::vec3(0.0f, 0.0f, 0.1f));
  rb.MoveRotation(QuatAngleAxis(90.0f, {0.0f, 1.0f, 0.0f}));
  EXPECT_EQ(rb.GetTransform().Position(), glm::vec3(0.0f)) << "not before the step";
  s.StepPhysics(1);
  ExpectNear(rb.GetTransform().Position(), {0.0f, 0.0f, 0.1f}, 1e-6f);
  EXPECT_NEAR(QuatAngle(rb.GetTransform().Rotation(), QuatAngleAxis(90.0f, {0.0f, 1.0f, 0.0f})), 0.0f, 1e-2f);
  // The move gave it the velocity of the move, which is what pushes dynamic bodies.
  EXPECT_NEAR(rb.Velocity().z, 0.1f / kStep, 1e-3f);
}

// A body that leaves physics (its object deactivated) comes back at rest.
TEST(RigidBodyPlacement, DeactivationTakesTheBodyOutAndItReturnsAtRest) {
  PhysicsScene s;
  RigidBody& rb = FloatingBody(s, 1.0f);
  rb.SetVelocity({1.0f, 0.0f, 0.0f});
  s.StepPhysics(1);
  EXPECT_EQ(s.physics.BodyCount(), 1u);
  rb.GetSceneObject().SetActive(false);
  // The counts drop as soon as the object is deactivated, with no step in between.
  EXPECT_EQ(s.physics.BodyCount(), 0u);
  EXPECT_EQ(s.physics.ColliderCount(), 0u);
  const glm::vec3 where = rb.GetTransform().Position();
  s.StepPhysics(3);
  EXPECT_EQ(rb.GetTransform().Position(), where);
  rb.GetSceneObject().SetActive(true);
  s.StepPhysics(2);
  // The 1 m/s from before is not restored; if it were, the two steps would have moved the body
  // 0.04 m.
  EXPECT_EQ(rb.Velocity(), glm::vec3(0.0f));
  EXPECT_EQ(rb.GetTransform().Position(), where);
}

// ---- Bad input ----

TEST(RigidBodyBadInput, InvalidValuesAreReportedByNameAndTheStepGoesOn) {
  PhysicsScene s;
  RigidBody& rb = FloatingBody(s, 2.0f);
  rb.GetSceneObject().SetName("Puck");
  rb.SetVelocity({1.0f, 0.0f, 0.0f});
  // Capture starts after the valid set-up, so the count below covers just the eight bad calls and
  // the steps.
  ScopedLogCapture log;
  rb.SetMass(-1.0f);
  rb.SetMass(0.0f);
  rb.SetMass(NAN);
  rb.SetVelocity({NAN, 0.0f, 0.0f});
  rb.SetAngularVelocity({0.0f, INFINITY, 0.0f});
  rb.AddForce({NAN, 1.0f, 0.0f});
  rb.SetSleepThreshold(-1.0f);
  rb.SetDrag(NAN);
  s.StepPhysics(2);
  const auto lines = log.Sink().Messages(LogChannel::Diagnostics);
  EXPECT_TRUE(log.Sink().Contains("RigidBody.Mass on 'Puck': -1 is not valid; the mass stays 2"));
  EXPECT_TRUE(log.Sink().Contains("RigidBody.Mass on 'Puck': 0 is not valid; the mass stays 2"));
  EXPECT_TRUE(log.Sink().Contains("RigidBody.SetVelocity on 'Puck': (nan, 0, 0) is not valid; the velocity stays as it was"));
  // One line for each of the eight calls, and none added by stepping.
  EXPECT_EQ(lines.size(), 8u);
  EXPECT_EQ(rb.Mass(), 2.0f);
  EXPECT_NEAR(rb.Velocity().x, 1.0f, 1e-6f);
  // The old velocity of 1 m/s still drives the body: two steps make 0.04 m.
  EXPECT_NEAR(rb.GetTransform().Position().x, 2.0f * kStep, 1e-5f);
}

// A value written through the field visitors (a scene file) is checked when the body enters physics.
TEST(RigidBodyBadInput, AuthoredZeroMassFallsBackToOneKilogram) {
  PhysicsScene s;
  SceneObject& o = s.world.CreateObject("Authored");
  o.SetActive(false);
  o.AddComponent<SphereCollider>();
  auto& rb = o.AddComponent<RigidBody>();
  FieldWriter<float> zero("Mass", 0.0f);
  rb.Reflect(zero);
  rb.SetUseGravity(false);
  ScopedLogCapture log;
  o.SetActive(true);
  s.StepPhysics(1);
  EXPECT_TRUE(log.Sink().Contains("RigidBody.Mass on 'Authored': 0 is not valid; using 1"));
  EXPECT_EQ(rb.Mass(), 1.0f);
  rb.AddForce({0.0f, 0.0f, 1.0f}, ForceMode::Impulse);
  EXPECT_NEAR(rb.Velocity().z, 1.0f, 1e-6f);
}

}  // namespace
}  // namespace physics_test
