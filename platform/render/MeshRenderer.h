#pragma once
// Draws a mesh at its object's transform with a material. The mesh travels by its key in Meshes;
// the primitive names ("Cube", "Sphere", ... see Primitives.h) and the dressing shapes ("Coin",
// "GoalNet", ... see ShapeMeshes.h) always resolve.
#include <memory>
#include <optional>
#include <string>

#include "platform/render/LiveSet.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace platform {

class MeshRenderer final : public Renderer {
  DP_COMPONENT(MeshRenderer)

  ~MeshRenderer() override;

  // nullptr when it shows no mesh.
  const std::shared_ptr<Mesh>& GetMesh() const;
  void SetMesh(std::shared_ptr<Mesh> mesh);

  // The mesh's bounds in its own coordinates, or nothing without a mesh.
  std::optional<Bounds> LocalBounds() const;
  Bounds WorldBounds() const override;

  template <class V>
  void Visit(V& v) {
    std::string key = mesh_key_;
    v("Mesh", key);
    if (key != mesh_key_) SetMeshKey(key);
    VisitRenderer(v);
  }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  std::shared_ptr<Material> DefaultMaterial() const override;

 private:
  friend class LiveSet<MeshRenderer>;
  void SetMeshKey(const std::string& key);

  std::string mesh_key_;
  mutable std::shared_ptr<Mesh> mesh_;
  mutable bool mesh_reported_ = false;
  LiveSlot live_slot_;
};

}  // namespace platform
