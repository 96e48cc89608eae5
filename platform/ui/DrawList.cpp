/*
 * Gathers widget meshes into one vertex and index list, split into batches by texture and clip.
 * Each append picks or opens a batch, then transforms, colours and adds the mesh.
 */
#include "platform/ui/DrawList.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {
namespace {
// Clamping keeps the cast in range, and adding 0.5 rounds to nearest: 0.5 becomes 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

void DrawList::Clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
}

void DrawList::Begin(const GraphicMesh& mesh, bool clipped, const Rect& clip) {
  if (!batches_.empty()) {
    // Only the last batch may be extended; joining an earlier one would change the drawing order.
    const UiBatch& b = batches_.back();
    bool same_texture = b.texture == mesh.texture && (mesh.texture != TextureKind::Sprite || b.sprite == mesh.sprite);
    if (same_texture && b.clipped == clipped && (!clipped || b.clip == clip)) return;
  }
  UiBatch b;
  b.texture = mesh.texture;
  b.sprite = mesh.texture == TextureKind::Sprite ? mesh.sprite : nullptr;
  // Taken before the mesh's indices are added, so Begin must run first.
  b.first_index = static_cast<uint32_t>(indices_.size());
  b.clipped = clipped;
  b.clip = clip;
  batches_.push_back(b);
}

void DrawList::Append(const GraphicMesh& mesh, const glm::mat4& m, glm::vec2 offset, Rgba tint, bool clipped,
                      const Rect& clip) {
  // The negative alpha selects tinting, where vertex colours are multiplied by the tint.
  AppendColored(mesh, m, offset, tint, false, -1.0f, clipped, clip);
}

void DrawList::AppendColored(const GraphicMesh& mesh, const glm::mat4& m, glm::vec2 offset, Rgba color,
                             bool keep_alpha, float alpha, bool clipped, const Rect& clip) {
  // Returning before Begin avoids opening a batch with nothing in it.
  if (mesh.indices.empty()) return;
  Begin(mesh, clipped, clip);
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  const bool replace = alpha >= 0.0f;  // an effect copy: the colour is given
  const float sdf = mesh.distance_field ? 1.0f : 0.0f;
  for (const LocalVertex& lv : mesh.vertices) {
    glm::vec2 p = lv.position + offset;
    float x = p.x, y = p.y;
    // Screen-space meshes are already in pixels and skip the matrix; others use its x and y rows
    // with z taken as 0.
    if (!mesh.screen_space) {
      x = m[0][0] * p.x + m[1][0] * p.y + m[3][0];
      y = m[0][1] * p.x + m[1][1] * p.y + m[3][1];
    }
    glm::vec4 c;
    if (replace)
      c = {color.r, color.g, color.b, color.a * alpha * (keep_alpha ? lv.color.a : 1.0f)};
    else
      c = lv.color * color;
    vertices_.push_back({x, y, lv.uv.x, lv.uv.y, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a), sdf});
  }
  // Mesh indices count from the mesh's own first vertex: with 4 vertices already stored, index 2
  // becomes 6.
  for (uint32_t i : mesh.indices) indices_.push_back(base + i);
  batches_.back().index_count += static_cast<uint32_t>(mesh.indices.size());
}

}  // namespace platform::ui
