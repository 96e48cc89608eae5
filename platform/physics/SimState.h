#pragma once
// Internal to platform/physics: what the physics world keeps for each collider and rigid body
// while it takes part in the simulation. A Bullet collision object's user pointer leads to the
// ActorSim of the collider or body it stands for.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Transform.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsMaterial.h"

namespace platform {

class PhysicsWorld;
class RigidBody;
struct BodySim;

struct ActorSim {
  bullet::ActorKind kind = bullet::kNoActor;
  int layer = 0;
  bool trigger = false;
  bool dynamic = false;     // a body that is not kinematic
  bool active_in_step = false;  // awake when the step began: Bullet looked at its contacts
  BodySim* body = nullptr;  // the body this actor belongs to (a body's own sim for a body)
};

// Each sim watches its object's transform while it is in physics, so that a step looks only at
// what gameplay moved (or whose fields were written) since the last one.
struct ColliderSim final : ActorSim, TransformWatcher {
  ColliderSim() { kind = bullet::kColliderActor; }
  void PlacementChanged() override;
  Collider* owner = nullptr;
  PhysicsWorld* world = nullptr;  // set while registered
  uint32_t serial = 0;            // order of entry into physics; names the collider in pairs
  bool queued = false;            // waiting in the world's rebuild list
  bool moved = false;             // waiting in the world's list of colliders to look at again
  bool follows_body = false;      // in the world's list of triggers that follow their body
  bool part_of_body = false;      // its shape is a child of `body`'s shape
  int child_index = -1;           // its index among the body's solid colliders
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btRigidBody> object;  // own collision object (bodiless colliders, triggers)
  bool in_world = false;
  bool moving = false;                  // a bodiless collider that moved: simulated as kinematic
  ColliderShape built;
  PhysicsMaterial built_material;
  // The transform as last pushed to Bullet.
  glm::vec3 synced_position{0.0f};
  glm::quat synced_rotation{1.0f, 0.0f, 0.0f, 0.0f};
  // Pose of the shape in its body's frame (part_of_body only).
  glm::vec3 child_position{0.0f};
  glm::quat child_rotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool reported_bad_pose = false;
};

// The settings of a body as last pushed to Bullet, to notice writes made through the field
// visitors as well as through the setters.
struct BodySettings {
  float mass = 0.0f;
  float drag = 0.0f;
  float angular_drag = 0.0f;
  float max_angular_velocity = 0.0f;
  float sleep_threshold = 0.0f;
  bool use_gravity = false;
  bool kinematic = false;
  bool freeze_rotation[3] = {false, false, false};
  bool freeze_position[3] = {false, false, false};
  float step = 0.0f;  // the fixed step the drag mapping was made for
  bool operator==(const BodySettings&) const = default;
};

struct BodySim final : ActorSim, TransformWatcher {
  BodySim() {
    kind = bullet::kBodyActor;
    body = this;
  }
  void PlacementChanged() override;
  RigidBody* owner = nullptr;
  PhysicsWorld* world = nullptr;
  bool queued = false;
  bool moved = false;    // its transform or layer changed since the last step
  bool touched = false;  // a setting was written (setter or field visitor)
  bool wrote = false;    // the last step wrote its pose back
  bool settled = false;  // asleep, and its resting pose written back
  std::unique_ptr<btRigidBody> object;
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;
  std::vector<ColliderSim*> solids;  // in entry order; the shape's children in that order
  bool in_world = false;
  bool single_shape = false;         // the one solid's shape is the body's shape
  BodySettings applied;
  glm::vec3 local_inertia{0.0f};
  float inertia_per_mass = 0.0f;     // largest principal moment / mass, for the sleep mapping
  glm::vec3 synced_position{0.0f};
  glm::quat synced_rotation{1.0f, 0.0f, 0.0f, 0.0f};
  btTransform written = btTransform::getIdentity();
  bool reported_bad_pose = false;
};

// Builds the Bullet shape of a collider's geometry (collision margins chosen to fit the shape).
std::unique_ptr<btCollisionShape> BuildBulletShape(const ColliderShape& shape);

}  // namespace platform
