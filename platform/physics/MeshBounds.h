#pragma once
// Where physics learns the size of an object's mesh. The renderer owns meshes; it installs a
// provider at start-up, and until then (headless tests, servers) no object has a mesh.
#include <functional>
#include <optional>

#include "platform/physics/Bounds.h"

namespace platform {

class SceneObject;

// The bounds of `object`'s mesh in the mesh's own coordinates (the object's local units, no
// scale applied), or nothing when the object shows no mesh.
using MeshBoundsProvider = std::function<std::optional<Bounds>(const SceneObject& object)>;

// Installs the provider (an empty function removes it).
void SetMeshBoundsProvider(MeshBoundsProvider provider);
// Asks the installed provider; nothing when there is none.
std::optional<Bounds> MeshLocalBounds(const SceneObject& object);

}  // namespace platform
