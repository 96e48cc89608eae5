// The disc's contacts with the ground, walls and obstacles: it rests without sinking, a straight
// flick stays straight, and a full-speed flick into a wall comes back off it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "PhysicsScene.h"
#include "platform/physics/PlaneCollider.h"

namespace physics_test {
namespace {

constexpr float kStep = 0.02f;
constexpr float kRadius = 0.45f, kHeight = 0.2f;

// The game's disc: upright (it only spins), on the game's ground (a plane collider).
struct Course : PhysicsScene {
  explicit Course(bool plane_ground = true) {
    SceneObject& g = world.CreateObject("Ground");
    if (plane_ground) {
      auto& p = g.AddComponent<PlaneCollider>();
      p.SetSize({30.0f, 60.0f});
      p.SetMaterial({0.3f, 0.0f});
    } else {
      g.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
      auto& b = g.AddComponent<BoxCollider>();
      b.SetSize({30.0f, 1.0f, 60.0f});
      b.SetMaterial({0.3f, 0.0f});
    }
  }
  RigidBody& GameDisc(glm::vec3 at, bool upright = true) {
    SceneObject& d = world.CreateObject("Disc");
    d.GetTransform().SetPosition(at);
    auto& c = d.AddComponent<CylinderCollider>();
    c.SetRadius(kRadius);
    c.SetHeight(kHeight);
    c.SetMaterial({0.3f, 0.5f});
    auto& rb = d.AddComponent<RigidBody>();
    rb.SetDrag(1.0f);
    rb.SetAngularDrag(2.0f);
    if (upright) rb.SetFreezeRotation(true, false, true);
    return rb;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) physics.FixedStep(world, kStep);
  }
};

TEST(DiscContact, ADiscRestsTenThousandStepsWithoutSinkingOrCreeping) {
  const struct {
    const char* what;
    bool plane_ground, upright;
    glm::vec3 at;
  } cases[] = {
      {"upright on the plane", true, true, {0.0f, 0.1f, 0.0f}},
      {"free to tip, on the plane", true, false, {0.0f, 0.1f, 0.0f}},
      {"upright on a box, dropped from 5 cm", false, true, {2.0f, 0.15f, -3.0f}},
      {"upright, half over the plane's edge", true, true, {15.0f, 0.1f, 0.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Course s(c.plane_ground);
    RigidBody& rb = s.GameDisc(c.at, c.upright);
    rb.SetSleepThreshold(0.0f);  // awake all the time: every step solves the contact
    s.Steps(100);
    const glm::vec3 rest = rb.GetTransform().Position();
    EXPECT_NEAR(rest.y, 0.1f, 0.002f);
    float worst_sink = 0.0f, worst_creep = 0.0f;
    for (int i = 0; i < 10000; ++i) {
      s.Steps(1);
      const glm::vec3 p = rb.GetTransform().Position();
      worst_sink = std::max(worst_sink, rest.y - p.y);
      worst_creep = std::max(worst_creep, glm::length(glm::vec2(p.x - rest.x, p.z - rest.z)));
    }
    EXPECT_LT(worst_sink, 0.001f);
    EXPECT_LT(worst_creep, 0.001f);
  }
}

TEST(DiscContact, AStraightFlickSlidesStraightWithoutSpinning) {
  for (glm::vec3 dir : {glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), glm::normalize(glm::vec3(-1, 0, 1))}) {
    SCOPED_TRACE(dir.x + 10.0f * dir.z);
    Course s;
    RigidBody& rb = s.GameDisc({0.0f, 0.1f, 0.0f});
    s.Steps(10);
    rb.SetVelocity(10.0f * dir);
    float spin = 0.0f;
    for (int i = 0; i < 200; ++i) {
      s.Steps(1);
      spin = std::max(spin, std::fabs(rb.AngularVelocity().y));
    }
    const glm::vec3 p = rb.GetTransform().Position();
    const float along = glm::dot(glm::vec3(p.x, 0.0f, p.z), dir);
    const glm::vec3 off = glm::vec3(p.x, 0.0f, p.z) - along * dir;
    EXPECT_GT(along, 4.0f);
    EXPECT_LT(along, 7.0f);
    EXPECT_LT(glm::length(off), 0.001f) << "no curve";
    EXPECT_LT(spin, 1e-3f) << "no spin from the ground's friction";
    EXPECT_NEAR(p.y, 0.1f, 0.002f);
  }
}

TEST(DiscContact, ATenMetrePerSecondFlickIntoAWallComesBackOffIt) {
  const struct {
    const char* what;
    glm::vec3 size;
    float yaw_degrees;
    glm::vec3 dir;
  } cases[] = {
      {"thick wall, head on", {8.0f, 0.6f, 0.4f}, 0.0f, {0, 0, 1}},
      {"thin wall, head on", {8.0f, 0.6f, 0.05f}, 0.0f, {0, 0, 1}},
      {"thin wall, at 45 degrees", {8.0f, 0.6f, 0.05f}, 0.0f, glm::normalize(glm::vec3(1, 0, 1))},
      {"low obstacle turned 30 degrees", {2.0f, 0.15f, 0.35f}, 30.0f, {0, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Course s;
    SceneObject& wall = s.world.CreateObject("Wall");
    wall.GetTransform().SetPosition({0.0f, 0.5f * c.size.y, 2.0f});
    wall.GetTransform().SetEulerAngles({0.0f, c.yaw_degrees, 0.0f});
    wall.AddComponent<BoxCollider>().SetSize(c.size);
    wall.GetComponent<BoxCollider>()->SetMaterial({0.1f, 0.6f});
    RigidBody& rb = s.GameDisc({0.0f, 0.1f, 0.0f});
    s.Steps(10);
    rb.SetVelocity(10.0f * c.dir);
    // The disc's centre against the wall's near face, along the wall's normal.
    const glm::vec3 normal = wall.GetTransform().Rotation() * glm::vec3(0, 0, -1);
    const glm::vec3 face = wall.GetTransform().Position() + normal * (0.5f * c.size.z);
    float deepest = 0.0f, away = 0.0f;
    for (int i = 0; i < 150; ++i) {
      s.Steps(1);
      const float gap = glm::dot(rb.GetTransform().Position() - face, normal);
      deepest = std::max(deepest, kRadius - gap);
      away = std::max(away, glm::dot(rb.Velocity(), normal));
    }
    const glm::vec3 p = rb.GetTransform().Position();
    EXPECT_GT(glm::dot(p - face, normal), kRadius - 0.01f) << "back on the near side";
    EXPECT_GT(away, 2.0f) << "it bounced";
    EXPECT_LT(deepest, 0.2f) << "never deeper than one step's travel";
    EXPECT_NEAR(p.y, 0.1f, 0.002f) << "and stayed on the ground";
  }
}

}  // namespace
}  // namespace physics_test
