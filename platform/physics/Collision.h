#pragma once
// What a contact callback receives: the other collider of a pair that has just begun to touch, seen
// from the side of the component being called.
#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

namespace platform {

class Collider;
class RigidBody;
class SceneObject;

struct ContactPoint {
  glm::vec3 point{0.0f};   // on the surface of the other collider, world space
  glm::vec3 normal{0.0f};  // unit, pointing from the other collider towards this one
  float separation = 0.0f; // distance between the surfaces; negative when they overlap
  Collider* this_collider = nullptr;
  Collider* other_collider = nullptr;
};

struct Collision {
  Collider* collider = nullptr;       // the other collider
  RigidBody* rigid_body = nullptr;    // the other collider's body, or nullptr for a bodiless one
  SceneObject* object = nullptr;      // the other collider's scene object
  Collider* this_collider = nullptr;  // the collider of the side being called
  // This side's velocity minus the other side's, after the step's solve (bodiless colliders moved
  // by their transforms count with the velocity of that move).
  glm::vec3 relative_velocity{0.0f};
  std::vector<ContactPoint> contacts;  // at least one

  size_t ContactCount() const { return contacts.size(); }
  // Throws std::out_of_range for an index past the last contact.
  const ContactPoint& GetContact(size_t index) const { return contacts.at(index); }
};

}  // namespace platform
