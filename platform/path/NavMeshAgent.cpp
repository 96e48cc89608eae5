#include "platform/path/NavMeshAgent.h"

#include <cmath>

#include "platform/core/SceneObject.h"

namespace platform {

void NavMeshAgent::Move(glm::vec3 offset) {
  // A non-finite offset would put the object nowhere; an agent refuses such a move.
  if (!std::isfinite(offset.x) || !std::isfinite(offset.y) || !std::isfinite(offset.z)) return;
  Transform& tr = GetTransform();
  tr.SetPosition(tr.Position() + offset);
  total_ += offset;
}

}  // namespace platform
