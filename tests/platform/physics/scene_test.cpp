// Small scenes run end to end: a disc thrown along the ground, obstacles that push, and runs
// repeated under the fixed clock.
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "PhysicsScene.h"

namespace physics_test {
namespace {

TEST(DiscScene, AThrownDiscSlidesComesToRestAndSleeps) {
  PhysicsScene s;
  s.Ground(0.6f);
  SceneObject& disc = s.Disc("Disc", {0.0f, 0.05f, 0.0f});
  auto* rb = disc.GetComponent<RigidBody>();
  rb->SetSleepThreshold(1.0f);
  s.StepPhysics(2);
  rb->SetVelocity({0.0f, 0.0f, 5.0f});
  float top_speed = 0.0f;
  int steps = 0;
  while (!rb->IsSleeping() && steps < 500) {
    s.StepPhysics(1);
    ++steps;
    top_speed = std::max(top_speed, glm::length(rb->Velocity()));
  }
  ASSERT_TRUE(rb->IsSleeping());
  EXPECT_LE(top_speed, 5.0f + 1e-3f);
  glm::vec3 p = disc.GetTransform().Position();
  // Friction 0.6 on 0.6 slows it by about 5.9 m/s²: it stops some 2 m on, without leaving its lane.
  EXPECT_GT(p.z, 1.5f);
  EXPECT_LT(p.z, 2.8f);
  EXPECT_NEAR(p.x, 0.0f, 0.05f);
  EXPECT_NEAR(p.y, 0.05f, 0.01f) << "flat on the ground";
  EXPECT_GT(glm::dot(disc.GetTransform().Up(), glm::vec3(0.0f, 1.0f, 0.0f)), 0.999f);
  // Asleep: it stays put and reads at rest.
  s.StepPhysics(20);
  EXPECT_EQ(disc.GetTransform().Position(), p);
  EXPECT_EQ(rb->Velocity(), glm::vec3(0.0f));
}

// Moving obstacles: a kinematic body driven by MovePosition, and bodiless colliders that gameplay
// moves or turns by their transforms every frame. Each pushes a disc that was asleep.
TEST(DiscScene, MovingObstaclesPushARestingDisc) {
  enum class Drive { KinematicMove, TransformSlide, TransformTurn };
  for (Drive drive : {Drive::KinematicMove, Drive::TransformSlide, Drive::TransformTurn}) {
    SCOPED_TRACE(static_cast<int>(drive));
    PhysicsScene s;
    s.Ground(0.3f);
    SceneObject& disc = s.Disc("Disc", {0.0f, 0.05f, 0.0f});
    auto* rb = disc.GetComponent<RigidBody>();
    const bool turn = drive == Drive::TransformTurn;
    // The sweeper: a bar to the disc's -z side, or a paddle whose arm turns through the disc.
    SceneObject& bar = s.Box("Obstacle", turn ? glm::vec3(0.0f, 0.2f, -0.5f) : glm::vec3(0.0f, 0.2f, -0.6f),
                             turn ? glm::vec3(2.0f, 0.4f, 0.1f) : glm::vec3(1.0f, 0.4f, 0.2f));
    if (turn) bar.GetComponent<BoxCollider>()->SetCenter({1.0f, 0.0f, 0.0f});
    RigidBody* kin = nullptr;
    if (drive == Drive::KinematicMove) {
      kin = &bar.AddComponent<RigidBody>();
      kin->SetKinematic(true);
    }
    s.StepPhysics(40);
    ASSERT_TRUE(rb->IsSleeping());
    auto& hook = bar.AddComponent<FixedHook>();
    hook.fn = [&] {
      const float dt = Time::FixedDeltaTime();
      if (kin) kin->MovePosition(kin->Position() + glm::vec3(0.0f, 0.0f, 1.0f * dt));
      else if (!turn) bar.GetTransform().Translate({0.0f, 0.0f, 1.0f * dt}, Space::World);
      else bar.GetTransform().Rotate({0.0f, 1.0f, 0.0f}, -90.0f * dt, Space::World);
    };
    s.StepPhysics(50);
    glm::vec3 p = disc.GetTransform().Position();
    if (turn) {
      EXPECT_GT(glm::length(glm::vec2(p.x, p.z)), 0.05f) << "knocked away by the arm";
    } else {
      // The bar's face went from z = -0.5 to 0.5: the disc rides ahead of it, not flung.
      EXPECT_NEAR(p.z, 0.75f, 0.05f);
    }
    EXPECT_NEAR(p.y, 0.05f, 0.02f);
  }
}

struct RunResult {
  std::vector<glm::vec3> positions;
  std::vector<glm::quat> rotations;
  std::vector<std::string> events;
};

// Three discs thrown into each other and a wall, with a trigger on the way.
RunResult ThrowIntoEachOther() {
  PhysicsScene s;
  s.Ground(0.4f);
  s.Box("Wall", {0.0f, 0.5f, 3.0f}, {4.0f, 1.0f, 0.2f});
  s.Box("Coin", {0.3f, 0.2f, 1.5f}, {0.3f, 0.4f, 0.3f}, true);
  RunResult r;
  std::vector<RigidBody*> bodies;
  const glm::vec3 starts[] = {{0.0f, 0.05f, 0.0f}, {0.2f, 0.05f, 1.0f}, {-0.3f, 0.05f, 1.6f}};
  for (int i = 0; i < 3; ++i) {
    SceneObject& d = s.Disc("Disc" + std::to_string(i), starts[i]);
    auto& rec = d.AddComponent<Recorder>();
    rec.on_trigger = [&r, i](Collider& c) { r.events.push_back(std::to_string(i) + ">" + c.GetSceneObject().GetName()); };
    rec.on_collision = [&r, i](const Collision& c) {
      r.events.push_back(std::to_string(i) + "|" + c.object->GetName());
    };
    bodies.push_back(d.GetComponent<RigidBody>());
  }
  s.StepPhysics(1);
  bodies[0]->SetVelocity({0.1f, 0.0f, 8.0f});
  bodies[0]->SetAngularVelocity({0.0f, 3.0f, 0.0f});
  s.StepPhysics(150);
  for (RigidBody* b : bodies) {
    r.positions.push_back(b->GetTransform().Position());
    r.rotations.push_back(b->GetTransform().Rotation());
  }
  return r;
}

TEST(DiscScene, TwoRunsUnderTheFixedClockEndIdentically) {
  RunResult a = ThrowIntoEachOther();
  RunResult b = ThrowIntoEachOther();
  EXPECT_EQ(a.positions, b.positions);
  EXPECT_EQ(a.rotations, b.rotations);
  EXPECT_EQ(a.events, b.events);
  EXPECT_GE(a.events.size(), 5u) << "the run did hit things: " << testing::PrintToString(a.events);
}

}  // namespace
}  // namespace physics_test
