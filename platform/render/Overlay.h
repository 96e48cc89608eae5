#pragma once
// The overlay: flat, screen-space drawing on top of the 3D view (the interface toolkit draws
// through it). Positions are logical screen pixels, origin bottom-left, y up, so interface code
// never sees the window's size. Layers draw in ascending Order(), after the scene and its
// post-processing, and what they draw is in screenshots.
//
// Under the GL backend a layer may also draw with OpenGL itself inside DrawOverlay: the target
// framebuffer is bound and the viewport covers exactly the logical screen (device pixels of the
// picture, not the window). The layer leaves the state as it found it or not; the renderer
// forgets what it knew of the state after each layer. Under the null backend no GL context is
// current and the canvas drops everything.
#include <cstddef>
#include <cstdint>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace platform {

class Texture;

struct OverlayVertex {
  glm::vec2 position{0.0f};  // logical pixels
  glm::vec2 uv{0.0f};
  glm::vec4 color{1.0f};  // multiplies the texture
};

// Pixels that are not a Texture (the interface toolkit's sprites and glyph atlases): RGBA bytes,
// rows from the bottom, named by an id that is unique among overlay images and a version that
// changes with the pixels. The renderer keeps a GPU copy per id and uploads again when the version
// changes; a copy unused for a few seconds is freed.
struct OverlayImage {
  uint64_t id = 0;
  uint64_t version = 0;
  int width = 0;
  int height = 0;
  const uint8_t* rgba = nullptr;
  bool bilinear = true;
};

struct ScreenRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
};

class OverlayCanvas {
 public:
  virtual ~OverlayCanvas() = default;
  // Triangles with straight alpha; `texture` nullptr draws plain colour. Indices point into
  // `vertices` of this call; out-of-range ones are clamped, a trailing partial triangle dropped.
  virtual void DrawTriangles(const OverlayVertex* vertices, size_t vertex_count, const uint32_t* indices,
                             size_t index_count, const Texture* texture) = 0;
  virtual void DrawTriangles(const OverlayVertex* vertices, size_t vertex_count, const uint32_t* indices,
                             size_t index_count, const OverlayImage& image) = 0;
  // Later drawing is cut to the rectangle (nullopt: no clipping).
  virtual void SetClip(std::optional<ScreenRect> clip) = 0;

  // An axis-aligned rectangle.
  void DrawQuad(ScreenRect rect, glm::vec4 color, const Texture* texture = nullptr,
                ScreenRect uv = {{0.0f, 0.0f}, {1.0f, 1.0f}}) {
    const OverlayVertex v[4] = {{rect.min, uv.min, color},
                                {{rect.max.x, rect.min.y}, {uv.max.x, uv.min.y}, color},
                                {rect.max, uv.max, color},
                                {{rect.min.x, rect.max.y}, {uv.min.x, uv.max.y}, color}};
    const uint32_t i[6] = {0, 1, 2, 0, 2, 3};
    DrawTriangles(v, 4, i, 6, texture);
  }
};

class OverlayLayer {
 public:
  virtual ~OverlayLayer() = default;
  virtual int Order() const { return 0; }
  virtual void DrawOverlay(OverlayCanvas& canvas) = 0;
};

}  // namespace platform
