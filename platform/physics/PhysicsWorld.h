#pragma once
// The physics world: Bullet behind the engine's frame loop. Add it to a World as a system:
//
//   PhysicsWorld physics;      // outlives the World, or is removed from it before it goes
//   World world;
//   world.AddSystem(physics);
//
// Each fixed step, after every FixedUpdate of the step: the transforms gameplay changed go to
// Bullet (static colliders that moved become kinematic, dynamic bodies whose position was set are
// placed there), Bullet advances by exactly the fixed step in one sub-step, the bodies' poses go
// back to their transforms, and then the trigger-entered and contact-begun callbacks of the pairs
// that began in this step are delivered, in a deterministic order.
//
// Queries see every collider in physics, colliders added since the last step included, at the
// pose of the last step (or of their entry, for new ones).
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/World.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Layers.h"
#include "platform/physics/RaycastHit.h"

class btRigidBody;

namespace platform {

class Collider;
class RigidBody;
struct ActorSim;
struct BodySim;
struct ColliderSim;

class PhysicsWorld final : public FrameSystem {
 public:
  // Rays of unlimited length stop this far away (metres).
  static constexpr float kUnlimited = 1.0e6f;

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The physics world of World::Current(), or nullptr.
  static PhysicsWorld* Current();

  // m/s², (0, -9.81, 0) at start. A non-finite value is reported and ignored.
  glm::vec3 Gravity() const { return gravity_; }
  void SetGravity(glm::vec3 gravity);

  // The layer collision matrix: whether objects on layers a and b touch at all (contacts and
  // triggers). Everything collides at start. Queries use their own masks, not this matrix.
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;
  // Row n: the mask of the layers that layer n collides with (kept symmetric).
  void SetCollisionMatrix(const std::array<LayerMask, 32>& rows);

  // How long (seconds) a body must stay below its sleep threshold before it sleeps; 0.4 at start.
  float SleepDelay() const { return sleep_delay_; }
  void SetSleepDelay(float seconds);

  // ---- Queries ----
  // The closest hit along the ray within `max_distance` (kUnlimited or more: unlimited) on the
  // layers of `mask`. A ray starting inside a collider does not hit that collider. On a miss,
  // `hit` is reset (no collider, zero normal) and the result is false; a zero direction misses.
  bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float max_distance = kUnlimited,
               LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
  bool Raycast(glm::vec3 origin, glm::vec3 direction, float max_distance = kUnlimited,
               LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
  // Every collider on the layers of `mask` that overlaps the sphere, written into `out` (cleared
  // first) in the order the colliders entered physics; returns the count.
  int OverlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& out, LayerMask mask = kAllLayers,
                    QueryTriggers triggers = QueryTriggers::Collide);
  bool CheckSphere(glm::vec3 center, float radius, LayerMask mask = kAllLayers,
                   QueryTriggers triggers = QueryTriggers::Collide);
  // The same for the capsule whose core segment runs from `point0` to `point1`.
  int OverlapCapsule(glm::vec3 point0, glm::vec3 point1, float radius, std::vector<Collider*>& out,
                     LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
  bool CheckCapsule(glm::vec3 point0, glm::vec3 point1, float radius, LayerMask mask = kAllLayers,
                    QueryTriggers triggers = QueryTriggers::Collide);

  // Colliders and bodies in physics now.
  size_t ColliderCount() const { return colliders_.size(); }
  size_t BodyCount() const { return bodies_.size(); }

  // What the last step looked at besides Bullet's own work: a step touches only what changed.
  struct StepStats {
    int colliders_synced = 0;  // colliders moved, re-layered or edited by gameplay since the step before
    int bodies_synced = 0;     // bodies awake, or asleep and moved or edited
    int poses_written = 0;     // bodies whose pose the step wrote to their transform
  };
  const StepStats& LastStepStats() const { return step_stats_; }

  // ---- FrameSystem ----
  void FixedStep(World& world, float dt) override;
  void ComponentDestroyed(World& world, Component& component) override;

 private:
  friend class Collider;
  friend class RigidBody;
  friend struct ColliderSim;
  friend struct BodySim;
  struct Bullet;
  struct PendingEvent;

  // Membership, called by the components' enable and disable hooks.
  void RegisterCollider(Collider& c);
  void UnregisterCollider(Collider& c);
  void RegisterBody(RigidBody& b);
  void UnregisterBody(RigidBody& b);
  void QueueRebuild(ColliderSim& c);
  void QueueRebuild(BodySim& b);
  // Change flags: the transform watchers, field visitors and setters mark what a step must look at.
  void ColliderMoved(ColliderSim& c);
  void FollowBody(ColliderSim& c, bool follow);
  // Components that were live before this world was added to their World.
  void Adopt(World& world);

  // Builds what the queues hold.
  void Flush();
  void RebuildCollider(ColliderSim& c);
  void RebuildBody(BodySim& b);
  void DetachFromBody(ColliderSim& c);
  void RemoveStandalone(ColliderSim& c);
  void AddObject(btRigidBody& object);
  void RemoveObject(btRigidBody& object);
  BodySim* FindBody(const Collider& c) const;
  void ApplySettings(BodySim& b, float dt);

  // One step.
  void SyncToBullet(float dt);
  void SyncCollider(ColliderSim& c);
  void SyncStandalone(ColliderSim& c);
  void SyncBody(BodySim& b, float dt);
  void SyncFromBullet();
  void CollectPairs();
  void Dispatch(World& world);
  void Deliver(World& world, const PendingEvent& e, bool side_a);

  bool OverlapShape(const void* shape, glm::vec3 position, glm::quat rotation, LayerMask mask,
                    QueryTriggers triggers, std::vector<Collider*>* out);

  std::unique_ptr<Bullet> bt_;
  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  std::array<LayerMask, 32> matrix_;
  bool matrix_changed_ = false;
  float sleep_delay_ = 0.4f;
  uint32_t next_serial_ = 1;
  bool adopted_ = false;
  bool in_step_ = false;
  bool writing_back_ = false;  // poses going to transforms: not gameplay's moves
  StepStats step_stats_;

  std::vector<Collider*> colliders_;  // in physics, in entry order
  std::vector<RigidBody*> bodies_;
  std::vector<ColliderSim*> moved_colliders_;  // flagged `moved`
  std::vector<ColliderSim*> moved_work_;       // the step's copy (kept apart from the rebuild lists)
  std::vector<ColliderSim*> body_triggers_;    // flagged `follows_body`
  std::vector<ColliderSim*> collider_queue_;
  std::vector<BodySim*> body_queue_;
  std::vector<ColliderSim*> collider_work_;
  std::vector<BodySim*> body_work_;
  std::vector<Collider*> subtree_buffer_;

  // Pairs touching at the end of the last step, as keys of the two colliders' serials, in an open
  // hash table (0 is an empty slot), and the table the step fills.
  std::vector<uint64_t> active_pairs_;
  std::vector<uint64_t> next_active_;
  size_t active_count_ = 0;
  size_t next_count_ = 0;
  std::vector<PendingEvent> events_;
  std::vector<Component*> target_components_;
  std::vector<Handle> target_handles_;
  Collision collision_;
  std::vector<std::pair<uint32_t, Collider*>> query_hits_;
};

}  // namespace platform
