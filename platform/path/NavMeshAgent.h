#pragma once
// The navigation agent a path follower can steer instead of placing its object directly. There
// is no navigation mesh in this engine: the agent is moved by the world offsets it is given, as
// an agent on an unobstructed mesh would be, and the follower supplies the path.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace platform {

class NavMeshAgent final : public Component {
  DP_COMPONENT(NavMeshAgent)

  // Moves the agent's object by `offset` metres in world space.
  void Move(glm::vec3 offset);
  // The sum of the offsets given so far.
  glm::vec3 TotalMoved() const { return total_; }

 private:
  glm::vec3 total_{0.0f};
};

}  // namespace platform
