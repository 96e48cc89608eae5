#pragma once
// The triangles one graphic asks to draw, in its own local units (or in screen pixels when
// `screen_space` is set), before the canvas walk applies the transform, tints, group alpha,
// effects and clipping. Graphics fill it; its buffers are reused from frame to frame.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace platform::ui {

class Sprite;

enum class TextureKind : uint8_t { White, Sprite, Glyphs };

struct LocalVertex {
  glm::vec2 position;
  glm::vec2 uv;
  glm::vec4 color;
};

struct GraphicMesh {
  std::vector<LocalVertex> vertices;
  std::vector<uint32_t> indices;
  TextureKind texture = TextureKind::White;
  const Sprite* sprite = nullptr;  // with TextureKind::Sprite
  bool distance_field = false;     // glyphs: the texture holds signed distances
  bool screen_space = false;

  void Clear() {
    vertices.clear();
    indices.clear();
    texture = TextureKind::White;
    sprite = nullptr;
    distance_field = false;
    screen_space = false;
  }
  uint32_t Add(glm::vec2 p, glm::vec2 uv, glm::vec4 c) {
    vertices.push_back({p, uv, c});
    return static_cast<uint32_t>(vertices.size() - 1);
  }
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
  }
  // An axis-aligned quad from `lo` to `hi` with UVs from `uv_lo` to `uv_hi`.
  void Quad(glm::vec2 lo, glm::vec2 hi, glm::vec2 uv_lo, glm::vec2 uv_hi, glm::vec4 c) {
    uint32_t a = Add(lo, uv_lo, c);
    uint32_t b = Add({lo.x, hi.y}, {uv_lo.x, uv_hi.y}, c);
    uint32_t d = Add(hi, uv_hi, c);
    uint32_t e = Add({hi.x, lo.y}, {uv_hi.x, uv_lo.y}, c);
    Triangle(a, b, d);
    Triangle(a, d, e);
  }
};

}  // namespace platform::ui
