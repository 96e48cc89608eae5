#pragma once
// Lays a UTF-8 string out in a rectangle: lines broken at "\n" and, when wrapping, at spaces (a
// word longer than the line is broken between letters); tabs advance to the next tab stop, every
// TabSize space widths from the line's start; each line aligned within the rectangle and the
// block of lines as well. Positions are the rectangle's local units (the rectangle is given
// relative to the widget's pivot), baselines y up.
//
// Line height is (ascent - descent + line gap) x font size x line spacing; the first baseline
// lies one ascent below the block's top. Invalid UTF-8 bytes become U+FFFD.
//
// Buffers are kept between builds, so laying a text out again allocates nothing once they have
// grown to its length.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/UiGeometry.h"

namespace platform::ui {

enum class HorizontalWrapMode : int32_t { Wrap, Overflow };
enum class VerticalWrapMode : int32_t { Truncate, Overflow };

struct TextSettings {
  float font_size = 40.0f;
  float line_spacing = 1.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontal = HorizontalWrapMode::Wrap;
  VerticalWrapMode vertical = VerticalWrapMode::Overflow;
  int32_t tab_size = 4;
  Rect rect;
};

struct PlacedGlyph {
  uint32_t codepoint = 0;
  GlyphInfo* glyph = nullptr;  // nullptr for tabs
  float x = 0.0f;              // the pen, local units
  float baseline = 0.0f;
  float advance = 0.0f;
  int32_t line = 0;
};

struct TextLine {
  int32_t first = 0;  // index into the glyphs
  int32_t count = 0;
  float width = 0.0f;  // without the spaces a wrap broke at
  float baseline = 0.0f;
  bool visible = true;  // false when truncated
};

class TextLayout {
 public:
  void Build(Font& font, std::string_view utf8, const TextSettings& settings);

  const std::vector<PlacedGlyph>& Glyphs() const { return glyphs_; }
  std::vector<PlacedGlyph>& Glyphs() { return glyphs_; }
  const std::vector<TextLine>& Lines() const { return lines_; }
  // The widest line as laid out, and as it would be without wrapping.
  float Width() const { return width_; }
  float UnwrappedWidth() const { return unwrapped_width_; }
  // From the first line's top (ascent) to the last line's bottom (descent).
  float Height() const { return height_; }
  float LineHeight() const { return line_height_; }
  bool HadInvalidUtf8() const { return invalid_utf8_; }
  // Code points the font has no glyph for (each once).
  const std::vector<uint32_t>& MissingCodepoints() const { return missing_; }

  // Decodes UTF-8, replacing each invalid byte sequence with U+FFFD; true when all was valid.
  static bool DecodeUtf8(std::string_view utf8, std::vector<uint32_t>& out);

 private:
  void FinishLine(float width);

  std::vector<uint32_t> codepoints_;
  std::vector<PlacedGlyph> glyphs_;
  std::vector<TextLine> lines_;
  std::vector<uint32_t> missing_;
  float width_ = 0.0f;
  float unwrapped_width_ = 0.0f;
  float height_ = 0.0f;
  float line_height_ = 0.0f;
  bool invalid_utf8_ = false;
};

}  // namespace platform::ui
