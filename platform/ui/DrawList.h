#pragma once
// What one frame of the interface draws: screen-pixel vertices, triangle indices and batches that
// share a texture and a clip rectangle, in drawing order. The canvas walk fills it; the GL
// drawer (UiRenderer) or any other back-end draws it. Its buffers are kept between frames.
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/ui/GraphicMesh.h"
#include "platform/ui/UiGeometry.h"

namespace platform::ui {

struct UiVertex {
  float x, y;      // screen pixels
  float u, v;
  uint8_t r, g, b, a;
  float distance_field;  // 1 for glyphs
};

struct UiBatch {
  TextureKind texture = TextureKind::White;
  const Sprite* sprite = nullptr;
  uint32_t first_index = 0;
  uint32_t index_count = 0;
  bool clipped = false;
  Rect clip;  // screen pixels
};

class DrawList {
 public:
  void Clear();
  // Adds a graphic's triangles: positions through `matrix` (unless the mesh is in screen space)
  // after moving them by `offset` local units; colours multiplied by `tint`, or replaced by
  // `color` (alpha multiplied by the vertex alpha when `keep_alpha`) for effect copies.
  void Append(const GraphicMesh& mesh, const glm::mat4& matrix, glm::vec2 offset, Rgba tint, bool clipped,
              const Rect& clip);
  void AppendColored(const GraphicMesh& mesh, const glm::mat4& matrix, glm::vec2 offset, Rgba color, bool keep_alpha,
                     float alpha, bool clipped, const Rect& clip);

  const std::vector<UiVertex>& Vertices() const { return vertices_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }
  const std::vector<UiBatch>& Batches() const { return batches_; }
  bool Empty() const { return indices_.empty(); }

 private:
  void Begin(const GraphicMesh& mesh, bool clipped, const Rect& clip);
  std::vector<UiVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<UiBatch> batches_;
};

}  // namespace platform::ui
