// What a step looks at: only colliders and bodies that gameplay moved or edited, and the awake
// bodies; statics standing still and sleeping bodies cost it nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PhysicsScene.h"

namespace physics_test {
namespace {

constexpr float kStep = 0.02f;

struct Field : PhysicsScene {
  std::vector<SceneObject*> posts;
  SceneObject* group = nullptr;
  Field() {
    Ground(0.0f);
    group = &world.CreateObject("Posts");
    for (int i = 0; i < 200; ++i) {
      SceneObject& p = world.CreateObject("Post", group);
      p.GetTransform().SetPosition({-9.5f + 0.1f * static_cast<float>(i % 20), 0.5f, 10.0f + static_cast<float>(i / 20)});
      p.AddComponent<BoxCollider>().SetSize({0.05f, 1.0f, 0.05f});
      posts.push_back(&p);
    }
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) physics.FixedStep(world, kStep);
  }
};

TEST(StepCost, AStepLooksOnlyAtWhatChanged) {
  Field s;
  std::vector<RigidBody*> discs;
  for (int i = 0; i < 3; ++i) {
    RigidBody* rb = s.Disc("Disc", {-2.0f + 2.0f * static_cast<float>(i), 0.05f, 0.0f}).GetComponent<RigidBody>();
    rb->SetSleepThreshold(0.0f);
    discs.push_back(rb);
  }
  s.Steps(3);
  for (RigidBody* rb : discs) rb->SetVelocity({0.0f, 0.0f, 1.0f});
  s.Steps(1);
  EXPECT_EQ(s.physics.LastStepStats().colliders_synced, 0) << "200 posts standing still";
  EXPECT_EQ(s.physics.LastStepStats().bodies_synced, 3);
  EXPECT_EQ(s.physics.LastStepStats().poses_written, 3);

  RaycastHit hit;
  const struct {
    const char* what;
    std::function<void()> change;
    int colliders;
    glm::vec3 ray_from;  // a ray along +x from here finds the change, after the step
  } cases[] = {
      {"a post moved", [&] { s.posts[0]->GetTransform().SetPosition({3.0f, 0.5f, -4.0f}); }, 1, {0.0f, 0.5f, -4.0f}},
      {"the posts' parent moved", [&] { s.group->GetTransform().Translate({0.0f, 0.0f, 30.0f}); }, 200, {-20.0f, 0.5f, 40.0f}},
      {"a post re-layered", [&] { s.posts[5]->SetLayer(9); }, 1, {-20.0f, 0.5f, 40.0f}},
      {"a post's size written by a visitor",
       [&] {
         FieldWriter<glm::vec3> wide("Size", {4.0f, 1.0f, 0.05f});
         s.posts[7]->GetComponent<BoxCollider>()->Reflect(wide);
       },
       1, {-20.0f, 0.5f, 40.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    s.Steps(1);
    EXPECT_EQ(s.physics.LastStepStats().colliders_synced, c.colliders);
    EXPECT_TRUE(s.physics.Raycast(c.ray_from, {1.0f, 0.0f, 0.0f}, hit, 40.0f));
    s.Steps(1);
    EXPECT_EQ(s.physics.LastStepStats().colliders_synced, 0) << "and nothing the step after";
  }
  EXPECT_EQ(s.physics.Raycast({-20.0f, 0.5f, 40.0f}, {1.0f, 0.0f, 0.0f}, hit, 40.0f, LayerBit(9)), true)
      << "the re-layered post is found on its new layer";
  EXPECT_NEAR(s.posts[7]->GetComponent<BoxCollider>()->WorldBounds().extents.x, 2.0f, 1e-4f);
  EXPECT_TRUE(s.physics.CheckSphere(s.posts[7]->GetTransform().Position() + glm::vec3(1.5f, 0, 0), 0.1f))
      << "the written size reached physics";
}

TEST(StepCost, SleepingBodiesCostNothingPerStep) {
  Field s;
  std::vector<RigidBody*> discs;
  for (int i = 0; i < 50; ++i)
    discs.push_back(
        s.Disc("Disc", {-9.0f + 0.6f * static_cast<float>(i % 25), 0.05f, -4.0f + static_cast<float>(i / 25)})
            .GetComponent<RigidBody>());
  s.Steps(60);  // settle and fall asleep
  for (RigidBody* rb : discs) ASSERT_TRUE(rb->IsSleeping());
  struct Watcher final : TransformWatcher {
    int told = 0;
    void PlacementChanged() override { ++told; }
  } watcher;
  discs[0]->GetTransform().Watch(watcher);
  s.Steps(5);
  EXPECT_EQ(s.physics.LastStepStats().bodies_synced, 0);
  EXPECT_EQ(s.physics.LastStepStats().poses_written, 0);
  EXPECT_EQ(watcher.told, 0) << "a sleeping body's transform is not written";

  discs[3]->SetVelocity({0.0f, 0.0f, 2.0f});
  s.Steps(1);
  EXPECT_EQ(s.physics.LastStepStats().bodies_synced, 1) << "the one that was woken";
  EXPECT_GE(s.physics.LastStepStats().poses_written, 1);
  EXPECT_GT(discs[3]->GetTransform().Position().z, -4.0f);

  // Moved by gameplay while asleep: placed there at the next step.
  discs[10]->GetTransform().SetPosition({5.0f, 0.05f, 5.0f});
  s.Steps(1);
  EXPECT_TRUE(s.physics.CheckSphere({5.0f, 0.08f, 5.0f}, 0.01f, LayerBit(0)));
  discs[0]->GetTransform().Unwatch(watcher);
}

}  // namespace
}  // namespace physics_test
