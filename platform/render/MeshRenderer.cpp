#include "platform/render/MeshRenderer.h"

#include <cmath>

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Primitives.h"
#include "platform/render/ShapeMeshes.h"

namespace platform {

// Removed here as well as in OnDisable, so the set keeps no pointer to a destroyed renderer.
MeshRenderer::~MeshRenderer() { LiveSet<MeshRenderer>::Remove(this); }

void MeshRenderer::OnEnable() { LiveSet<MeshRenderer>::Add(this); }
void MeshRenderer::OnDisable() { LiveSet<MeshRenderer>::Remove(this); }

std::shared_ptr<Material> MeshRenderer::DefaultMaterial() const { return DefaultLitMaterial(); }

const std::shared_ptr<Mesh>& MeshRenderer::GetMesh() const {
  if (!mesh_ && !mesh_key_.empty() && !mesh_reported_) {
    // Set before logging so that a missing mesh is reported once per assignment, not on each call;
    // both setters reset it.
    mesh_reported_ = true;
    Log::DiagError("MeshRenderer on '" + GetSceneObject().Path() + "': no mesh '" + mesh_key_ + "'; drawing nothing");
  }
  return mesh_;
}

void MeshRenderer::SetMesh(std::shared_ptr<Mesh> mesh) {
  mesh_ = std::move(mesh);
  mesh_key_ = mesh_ ? Meshes::KeyOf(mesh_) : std::string();
  mesh_reported_ = false;
}

void MeshRenderer::SetMeshKey(const std::string& key) {
  mesh_key_ = key;
  mesh_reported_ = false;
  mesh_ = Meshes::Find(key);
  if (!mesh_)
    if (auto primitive = PrimitiveFromName(key)) mesh_ = PrimitiveMesh(*primitive);
  if (!mesh_) mesh_ = ShapeMesh(key);
}

std::optional<Bounds> MeshRenderer::LocalBounds() const {
  if (!GetMesh()) return std::nullopt;
  return mesh_->GetBounds();
}

Bounds MeshRenderer::WorldBounds() const {
  const Transform& t = GetSceneObject().GetTransform();
  if (!GetMesh()) return Bounds{t.Position(), glm::vec3(0.0f)};
  const Bounds& b = mesh_->GetBounds();
  glm::mat4 m = t.LocalToWorldMatrix();
  // The box of a transformed box: centre moves, extents through the absolute matrix.
  glm::vec3 centre = glm::vec3(m * glm::vec4(b.center, 1.0f));
  glm::vec3 ext(0.0f);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) ext[i] += std::abs(m[j][i]) * b.extents[j];
  return Bounds{centre, ext};
}

}  // namespace platform
