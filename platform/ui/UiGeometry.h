#pragma once
// Small value types of the interface toolkit: rectangles, axes, alignments and paddings. All
// interface coordinates are pixels of the game's screen (x right, y up) or local units of a
// widget's rectangle, which the canvas scale turns into pixels.
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace platform::ui {

using Rgba = glm::vec4;  // r, g, b, a in 0..1

enum class Axis : int32_t { Horizontal = 0, Vertical = 1 };

// An axis-aligned rectangle by its lower-left corner and size.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  glm::vec2 Min() const { return {x, y}; }
  glm::vec2 Max() const { return {x + width, y + height}; }
  glm::vec2 Size() const { return {width, height}; }
  glm::vec2 Center() const { return {x + 0.5f * width, y + 0.5f * height}; }
  bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  bool operator==(const Rect&) const = default;
};

// Where content sits inside its rectangle. The numbering is the scene files' (0 = upper left,
// row by row down to 8 = lower right).
enum class TextAnchor : int32_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// The anchor as fractions: x 0 left .. 1 right, y 0 top .. 1 bottom (layout groups measure from
// the top edge).
inline glm::vec2 AnchorFractionFromTop(TextAnchor a) {
  int i = static_cast<int>(a);
  if (i < 0 || i > 8) i = 0;
  return {0.5f * static_cast<float>(i % 3), 0.5f * static_cast<float>(i / 3)};
}

// Inner margins of a layout group, in local units.
struct RectOffset {
  int32_t Left = 0;
  int32_t Right = 0;
  int32_t Top = 0;
  int32_t Bottom = 0;

  template <class V>
  void Visit(V& v) {
    v("Left", Left);
    v("Right", Right);
    v("Top", Top);
    v("Bottom", Bottom);
  }
  int32_t Horizontal() const { return Left + Right; }
  int32_t Vertical() const { return Top + Bottom; }
  bool operator==(const RectOffset&) const = default;
};

// What a widget asks of a layout group along one axis (local units).
struct LayoutSizes {
  float min = 0.0f;
  float preferred = 0.0f;
  float flexible = 0.0f;
};

}  // namespace platform::ui
