#pragma once
// Results and options of the physics queries (PhysicsWorld::Raycast, OverlapSphere, ...).
#include <glm/vec3.hpp>

namespace platform {

class Collider;
class RigidBody;
class SceneObject;

// Whether trigger colliders take part in a query.
enum class QueryTriggers { Collide, Ignore };

struct RaycastHit {
  Collider* collider = nullptr;     // nullptr on a miss
  RigidBody* rigid_body = nullptr;  // the hit collider's body, if it has one
  SceneObject* object = nullptr;    // the scene object of the collider hit
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};           // unit surface normal; zero on a miss
  float distance = 0.0f;            // from the ray's origin to `point`
};

}  // namespace platform
