#pragma once
// Start-up of the render module's types: registers every render component with the type
// registry (so scenes and prefabs can name them) and installs the mesh bounds provider that
// physics uses to size colliders from meshes. Safe to call more than once.
namespace platform {

void RegisterRenderTypes();

}  // namespace platform
