// The flick sandbox with its tuned disc feel: a full-speed flick slides, slows and settles within
// two seconds, bounces off walls and knocks other discs.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "RenderTestSupport.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/FlickSandbox.h"
#include "platform/render/LineRenderer.h"

namespace {
using namespace platform;

// Each test gets a fresh world stepped by the fixture's own physics, with the null renderer and
// the scene that BuildFlickSandbox makes. Flick works only through queued pointer input and world
// steps, so a test covers the controller and the physics together. The outcome is then read from
// the discs' bodies and transforms.
class Sandbox : public rendertest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    world->AddSystem(physics);
    UseRenderer(RenderBackend::Null);
    controller = &BuildFlickSandbox(*world);
    // The tests compare against discs at rest: start positions are read right after this, and
    // several tests expect untouched discs to be asleep.
    for (int i = 0; i < 30; ++i) world->Step();  // settle on the ground
    for (int i = 0; i < 3; ++i) discs[i] = world->Find("Disc " + std::to_string(i));
  }
  void TearDown() override {
    // Undoes SetUp in reverse, so the physics leaves the world before the base fixture tears it
    // down.
    world->RemoveSystem(physics);
    WorldTest::TearDown();
  }
  // Projects a world point through the main camera and drops the depth, which gives the pixel a
  // pointer must touch to hit that point. The camera is dereferenced at once, so the scene must
  // already have one.
  glm::vec2 Screen(glm::vec3 p) const { return glm::vec2(Camera::Main(*world)->WorldToScreenPoint(p)); }
  // Presses the disc, pulls back by `pull` on the ground over a few frames and lets go.
  void Flick(SceneObject& disc, glm::vec3 pull) {
    glm::vec3 at = disc.GetTransform().Position();
    Input::QueuePress(Screen(at));
    // Each queued event gets its own step, so the controller has handled the press before the
    // first move arrives.
    world->Step();
    ASSERT_EQ(controller->Held(), &disc);
    glm::vec3 end(at.x + pull.x, 0.0f, at.z + pull.z);
    for (int i = 1; i <= 4; ++i) {
      // The last of the four moves already lies on the end point, so the release adds no pull. A
      // pull of -3 in z goes through -0.75, -1.5, -2.25 and -3.
      Input::QueueMove(Screen(glm::mix(glm::vec3(at.x, 0, at.z), end, i / 4.0f)));
      world->Step();
    }
    EXPECT_EQ(controller->PullLine->PositionCount(), 2) << "the pull shows while held";
    Input::QueueRelease(Screen(end));
    world->Step();
    EXPECT_EQ(controller->Held(), nullptr);
  }
  RigidBody& Body(int i) { return *discs[i]->GetComponent<RigidBody>(); }

  PhysicsWorld physics;
  FlickSandboxController* controller = nullptr;
  SceneObject* discs[3] = {};
};

TEST_F(Sandbox, AFullSpeedFlickSlidesAFewMetresAndSettlesWithinTwoSeconds) {
  glm::vec3 start = discs[0]->GetTransform().Position();
  Flick(*discs[0], {0.0f, 0.0f, -3.0f});  // pulled back: flies forward at the full 10 m/s
  EXPECT_NEAR(glm::length(Body(0).Velocity()), 10.0f, 0.5f);
  int frames = 0;
  // The cap of 600 steps is ten seconds at 60 steps a second, so a disc that never falls asleep
  // fails the time check instead of hanging the test.
  while (!Body(0).IsSleeping() && frames < 600) {
    world->Step();
    ++frames;
  }
  float seconds = static_cast<float>(frames) / 60.0f;
  EXPECT_GT(seconds, 1.0f);
  EXPECT_LT(seconds, 2.0f);
  glm::vec3 end = discs[0]->GetTransform().Position();
  EXPECT_GT(end.z - start.z, 3.5f);
  EXPECT_LT(end.z - start.z, 7.0f);
  EXPECT_NEAR(end.x, start.x, 0.1f) << "straight through the gap between the other two";
  EXPECT_NEAR(end.y, start.y, 0.02f) << "flat on the ground";
  // Still asleep means that the flicked disc passed without touching them.
  EXPECT_TRUE(Body(1).IsSleeping());
  EXPECT_TRUE(Body(2).IsSleeping());
}

TEST_F(Sandbox, ThrowsByTheGamesRuleTenMetresPerSecondPerMetreOfPull) {
  // Pulled straight back, so each throws forward through the open arena; a short pull throws
  // nothing and leaves its disc for the next case.
  const struct {
    int disc;
    float pull_metre;
    float speed;
  } cases[] = {{0, 0.2f, 0.0f}, {0, 0.5f, 5.0f}, {1, 0.8f, 8.0f}, {2, 2.0f, 10.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pull_metre);
    Flick(*discs[c.disc], {0.0f, 0.0f, -c.pull_metre});
    EXPECT_NEAR(glm::length(Body(c.disc).Velocity()), c.speed, 0.35f);
  }
}

TEST_F(Sandbox, ADiscBouncesOffAWallWithAboutHalfItsSpeed) {
  Flick(*discs[2], {-2.0f, 0.0f, 0.0f});  // towards the right wall, 1.35 m away
  float before = Body(2).Velocity().x;
  ASSERT_GT(before, 8.0f);
  float after = 0.0f;
  // Stops at the first step with a negative x velocity, so the speed is taken right after the
  // bounce, before sliding can wear much of it away.
  for (int i = 0; i < 60 && after >= 0.0f; ++i) {
    world->Step();
    after = Body(2).Velocity().x;
  }
  ASSERT_LT(after, 0.0f) << "it came back off the wall";
  // For a disc that arrives at 10 m/s, the rebound must be between 2.5 and 8 m/s.
  EXPECT_GT(-after, before * 0.25f);
  EXPECT_LT(-after, before * 0.8f);
}

TEST_F(Sandbox, ADiscKnocksTheOneItHits) {
  glm::vec3 left = discs[1]->GetTransform().Position();
  glm::vec3 from = discs[0]->GetTransform().Position();
  // The height is left out so that the aim is a flat unit vector. The pull goes the opposite way,
  // because a disc flies against its pull.
  glm::vec3 aim = glm::normalize(glm::vec3(left.x - from.x, 0.0f, left.z - from.z));
  Flick(*discs[0], -aim * 2.0f);
  world->Run(120);
  EXPECT_GT(glm::distance(discs[1]->GetTransform().Position(), left), 1.0f) << "the hit disc was pushed on";
}

TEST_F(Sandbox, PressingTheGroundFlicksNothing) {
  Input::QueuePress(Screen({0.0f, 0.0f, 4.0f}));
  world->Step();
  EXPECT_EQ(controller->Held(), nullptr);
  // Releasing 2 m from the press would count as a pull if anything were held.
  Input::QueueRelease(Screen({0.0f, 0.0f, 2.0f}));
  world->Step();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Body(i).IsSleeping());
}

// Discs stacked on discs and boxes on boxes, on the sandbox's ground with its feel: they stand
// still, sink into nothing and fall asleep.
TEST_F(Sandbox, StacksOfDiscsAndBoxesStandStillAndSleep) {
  const DiscFeel feel;
  std::vector<SceneObject*> stacked;
  for (int level = 0; level < 4; ++level) {
    SceneObject& d = world->CreateObject("Stacked disc");
    d.GetTransform().SetPosition({-2.5f, feel.height * (0.5f + static_cast<float>(level)), 3.0f});
    auto& c = d.AddComponent<CylinderCollider>();
    c.SetRadius(feel.radius);
    c.SetHeight(feel.height);
    c.SetMaterial({feel.friction, feel.bounciness});
    auto& rb = d.AddComponent<RigidBody>();
    rb.SetDrag(feel.drag);
    rb.SetAngularDrag(feel.angular_drag);
    rb.SetSleepThreshold(feel.sleep_threshold);
    rb.SetFreezeRotation(true, false, true);
    stacked.push_back(&d);
  }
  for (int level = 0; level < 3; ++level) {
    SceneObject& b = world->CreateObject("Stacked box");
    b.GetTransform().SetPosition({2.5f, 0.2f + 0.4f * static_cast<float>(level), 3.0f});
    b.AddComponent<BoxCollider>().SetSize({0.4f, 0.4f, 0.4f});
    b.AddComponent<RigidBody>().SetSleepThreshold(feel.sleep_threshold);
    stacked.push_back(&b);
  }
  std::vector<glm::vec3> start;
  for (SceneObject* o : stacked) start.push_back(o->GetTransform().Position());
  world->Run(600);
  for (size_t i = 0; i < stacked.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(glm::distance(stacked[i]->GetTransform().Position(), start[i]), 0.005f);
    EXPECT_TRUE(stacked[i]->GetComponent<RigidBody>()->IsSleeping());
  }
}

}  // namespace
