/*
 * Keeps one process-wide provider function in a function-local static, empty until one is
 * installed, and forwards mesh-bounds queries to it while it is set.
 */
#include "platform/physics/MeshBounds.h"

namespace platform {
namespace {
MeshBoundsProvider& Provider() {
  static MeshBoundsProvider provider;
  return provider;
}
}  // namespace

void SetMeshBoundsProvider(MeshBoundsProvider provider) { Provider() = std::move(provider); }

std::optional<Bounds> MeshLocalBounds(const SceneObject& object) {
  const MeshBoundsProvider& p = Provider();
  if (!p) return std::nullopt;
  return p(object);
}

}  // namespace platform
