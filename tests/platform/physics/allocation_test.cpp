// Steady state allocates nothing: discs sliding, walls swept, triggers entered and contacts begun
// reuse the physics world's buffers.
#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "PhysicsScene.h"

#include "tests/support/CountingNew.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <LinearMath/btAlignedAllocator.h>
#pragma GCC diagnostic pop

namespace physics_test {
namespace {

// Bullet's own allocations count too.
void* CountingAlloc(size_t n) {
  counting_new::Count();
  return std::malloc(n);
}
void CountingFree(void* p) { std::free(p); }

TEST(PhysicsAllocation, SteppingAndQueryingAllocateNothingOnceWarm) {
  btAlignedAllocSetCustom(&CountingAlloc, &CountingFree);
  PhysicsScene s;
  s.Ground(0.1f);
  for (int i = 0; i < 8; ++i) {
    s.Box("Wall", {-3.5f + static_cast<float>(i), 0.5f, 4.0f}, {0.3f, 1.0f, 0.3f}, false, 12);
    s.Box("Coin", {-3.5f + static_cast<float>(i), 0.2f, 2.0f}, {0.3f, 0.4f, 0.3f}, true);
  }
  std::vector<RigidBody*> discs;
  for (int i = 0; i < 3; ++i) {
    SceneObject& d = s.Disc("Disc", {-1.5f + 2.0f * static_cast<float>(i), 0.05f, 0.0f});
    d.AddComponent<Recorder>().triggers.reserve(64);
    d.GetComponent<Recorder>()->contacts.reserve(64);
    discs.push_back(d.GetComponent<RigidBody>());
  }
  std::vector<Collider*> found;
  found.reserve(16);
  RaycastHit hit;
  auto step = [&](int n) {
    for (int k = 0; k < n; ++k) {
      for (RigidBody* rb : discs) {
        glm::vec3 p = rb->GetTransform().Position();
        s.physics.OverlapCapsule(p, p + glm::vec3(0.0f, 0.0f, 0.5f), 0.25f, found, LayerBit(12));
        s.physics.Raycast(p, {0.0f, 0.0f, 1.0f}, hit, 5.0f, LayerBit(12));
      }
      s.physics.FixedStep(s.world, 0.02f);
    }
  };
  // Through the coins, into the walls, back and to rest, asleep, woken, sliding back, asleep again.
  auto cycle = [&] {
    for (RigidBody* rb : discs) rb->SetVelocity({0.0f, 0.0f, 1.0f});
    s.physics.FixedStep(s.world, 0.02f);
    for (RigidBody* rb : discs) rb->SetVelocity({0.0f, 0.0f, 6.0f});
    step(180);
    for (RigidBody* rb : discs) rb->SetVelocity({0.0f, 0.0f, -2.0f});
    step(60);
  };
  step(5);
  cycle();  // the buffers, Bullet's among them, grow to their working size
  for (RigidBody* rb : discs) {
    rb->GetSceneObject().GetComponent<Recorder>()->triggers.clear();
    rb->GetSceneObject().GetComponent<Recorder>()->contacts.clear();
    rb->GetTransform().SetPosition(rb->GetTransform().Position() * glm::vec3(1.0f, 1.0f, 0.0f));
  }
  step(30);
  counting_new::allocations = 0;
  counting_new::counting = true;
  cycle();
  counting_new::counting = false;
  EXPECT_EQ(counting_new::allocations.load(), 0);
  size_t triggers = 0, contacts = 0;
  for (RigidBody* rb : discs) {
    triggers += rb->GetSceneObject().GetComponent<Recorder>()->triggers.size();
    contacts += rb->GetSceneObject().GetComponent<Recorder>()->contacts.size();
  }
  EXPECT_GE(triggers, 3u) << "the discs did pass the coins";
  EXPECT_GE(contacts, 3u) << "and hit the walls";
  btAlignedAllocSetCustom(nullptr, nullptr);
}

}  // namespace
}  // namespace physics_test
