/*
 * Holds a triangle mesh whose vertices, indices and colours are checked for agreement before they
 * are stored, so SetData comes first and SetColors after it.
 */
#include "platform/render/Mesh.h"

#include <glm/common.hpp>
#include <stdexcept>

namespace platform {

// Both checks run before any member changes, so a throw leaves the old mesh intact. Seven indices
// fail the first check, and with 4 vertices only indices 0 to 3 pass the second.
void Mesh::SetData(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices) {
  if (indices.size() % 3 != 0)
    throw std::invalid_argument("Mesh '" + Name() + "': " + std::to_string(indices.size()) +
                                " indices is not a whole number of triangles");
  for (uint32_t i : indices)
    if (i >= vertices.size())
      throw std::invalid_argument("Mesh '" + Name() + "': index " + std::to_string(i) + " past the " +
                                  std::to_string(vertices.size()) + " vertices");
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  // Old colours survive only if the vertex count is unchanged, which keeps one colour per vertex
  // or none.
  if (!colors_.empty() && colors_.size() != vertices_.size()) colors_.clear();
  if (vertices_.empty()) {
    bounds_ = Bounds{};
  } else {
    // Starting from the first vertex, not zero, keeps the origin out of the box when the mesh lies
    // away from it.
    glm::vec3 lo = vertices_[0].position, hi = lo;
    for (const MeshVertex& v : vertices_) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
  }
  Touch();
}

void Mesh::SetColors(std::vector<glm::vec4> colors) {
  if (!colors.empty() && colors.size() != vertices_.size())
    throw std::invalid_argument("Mesh '" + Name() + "': " + std::to_string(colors.size()) + " colours for " +
                                std::to_string(vertices_.size()) + " vertices");
  colors_ = std::move(colors);
  Touch();
}

}  // namespace platform
