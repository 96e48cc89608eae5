#pragma once
// A flat ribbon laid along a path on the ground: a painted course lane. The path's corners are
// rounded with arcs at least as wide as the ribbon, so its edges run on without notches or
// overlaps through a bend, and each side carries a painted edge stripe (vertex colours). The
// mesh is made for the MeshRenderer on the same object when the component comes to life, and
// again by Rebuild() after the fields changed. It is only a picture: nothing collides with it.
#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace platform {

class PathRibbon final : public Component {
  DP_COMPONENT(PathRibbon)

  std::vector<glm::vec3> Points;          // the path in the object's space; y is ignored
  float Width = 5.2f;                     // metres, edge to edge
  float CornerRadius = 3.5f;              // smallest arc at a corner (at least half the width)
  float EndExtension = 2.6f;              // the ribbon runs on this far past both ends
  float EdgeWidth = 0.16f;                // the painted stripe along each edge
  float EdgeInset = 0.12f;                // the stripe's distance from the edge
  glm::vec4 CenterColor{1.0f};
  glm::vec4 EdgeColor{1.0f};
  glm::vec4 BorderColor{0.85f, 0.85f, 0.85f, 1.0f};  // outside the stripe

  template <class V>
  void Visit(V& v) {
    v("Points", Points);
    v("Width", Width);
    v("CornerRadius", CornerRadius);
    v("EndExtension", EndExtension);
    v("EdgeWidth", EdgeWidth);
    v("EdgeInset", EdgeInset);
    v("CenterColor", CenterColor);
    v("EdgeColor", EdgeColor);
    v("BorderColor", BorderColor);
  }

  void Awake() override;
  void Rebuild();
  const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }

  // The rounded centre line the ribbon follows (x-z points), sampled every few degrees of turn;
  // what the mesh is built on, exposed for tests.
  static std::vector<glm::vec3> RoundedPath(const std::vector<glm::vec3>& points, float radius, float extension);

 private:
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace platform
