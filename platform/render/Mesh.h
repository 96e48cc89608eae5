#pragma once
// Triangle meshes: positions, normals, texture coordinates and optional vertex colours, indexed.
// Meshes are shared render assets (Asset.h); the primitives are made in code (Primitives.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/physics/Bounds.h"
#include "platform/render/Asset.h"

namespace platform {

struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
};

class Mesh final : public Asset {
 public:
  explicit Mesh(std::string name = "Mesh") : Asset(std::move(name)) {}

  // Triangles wind counter-clockwise seen from the side their normals point to.
  void SetData(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices);
  // Per-vertex colours (multiplied with the material colour); empty for none.
  void SetColors(std::vector<glm::vec4> colors);

  const std::vector<MeshVertex>& Vertices() const { return vertices_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }
  const std::vector<glm::vec4>& Colors() const { return colors_; }
  size_t TriangleCount() const { return indices_.size() / 3; }

  // The box around every vertex in the mesh's own coordinates.
  const Bounds& GetBounds() const { return bounds_; }

 private:
  std::vector<MeshVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<glm::vec4> colors_;
  Bounds bounds_{};
};

using Meshes = AssetLibrary<Mesh>;

}  // namespace platform
