#pragma once
// A typeface for Text: metrics in em units (multiply by the font size in pixels) and glyph
// distance fields rasterised into the shared GlyphAtlas on first use, so one rasterisation serves
// every size and scale crisply.
//
// Fonts come from TrueType/OpenType files read with stb_truetype, or from the built-in stroke
// font (printable ASCII drawn from line segments) that stands in when no font file can be read.
// A code point the font lacks comes from its fallback font, when it has one that holds it
// (FontLibrary gives a named face the default font as fallback); otherwise it is drawn as a
// hollow box and FontLibrary reports it once.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/GlyphAtlas.h"

struct stbtt_fontinfo;

namespace platform::ui {

struct GlyphInfo {
  int glyph = 0;              // the font's glyph index; kMissingGlyph for the box
  float advance = 0.0f;       // em
  glm::vec2 lo{0.0f};         // the distance-field quad, em, from the pen on the baseline, y up
  glm::vec2 hi{0.0f};
  bool has_shape = false;     // false for spaces
  bool rastered = false;      // in the atlas (or failed: slot stays empty)
  GlyphAtlas::Slot slot{};
};

class Font {
 public:
  static constexpr int kMissingGlyph = -1;
  // Glyph numbers from here on are the fallback font's glyphs (minus this), drawn by it.
  static constexpr int kFallbackGlyphBase = 1 << 24;
  // Distance fields are made at this many pixels to the em, with this many pixels of spread.
  static constexpr float kSdfEm = 48.0f;
  static constexpr int kSdfPadding = 6;

  // nullptr and `error` set when the file cannot be read or is not a font.
  static std::shared_ptr<Font> LoadFile(const std::string& path, int face_index, std::string& error);
  static std::shared_ptr<Font> BuiltIn();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The family name for messages ("DejaVu Sans"), and the file ("" for the built-in font).
  const std::string& Name() const { return name_; }
  const std::string& File() const { return file_; }
  bool IsBuiltIn() const { return builtin_; }
  // PostScript (CFF) outlines, as in most .otf files: stb_truetype's distance fields of these come
  // out broken, so faces pass them over.
  bool HasPostScriptOutlines() const;

  float Ascent() const { return ascent_; }    // em, positive
  float Descent() const { return descent_; }  // em, negative
  float LineGap() const { return line_gap_; }
  // The glyph of a code point, kMissingGlyph when the font has none.
  int FindGlyph(uint32_t codepoint) const;
  // Metrics of a glyph (cached; the reference stays valid for the font's life).
  GlyphInfo& Glyph(int glyph);
  // Extra advance between two glyphs, em.
  float Kerning(int left, int right) const;
  // Puts the glyph's distance field into the atlas if it is not there yet. False when the glyph
  // has nothing to draw or the atlas is full.
  bool Rasterize(GlyphInfo& g, GlyphAtlas& atlas);
  // Forgets atlas slots (after the atlas was reset).
  void ForgetRasters();
  // Where code points this font lacks are looked for; nullptr (the default) for none. A font is
  // never its own fallback, and a fallback's own fallback is not followed.
  void SetFallback(std::shared_ptr<Font> fallback);
  const std::shared_ptr<Font>& Fallback() const { return fallback_; }

 private:
  Font() = default;
  void MeasureBuiltIn(uint32_t codepoint, GlyphInfo& g) const;
  void MeasureBox(GlyphInfo& g) const;

  std::string name_;
  std::string file_;
  bool builtin_ = false;
  std::vector<uint8_t> data_;
  std::unique_ptr<stbtt_fontinfo> info_;
  float em_scale_ = 1.0f;  // font units to em
  float ascent_ = 0.8f;
  float descent_ = -0.2f;
  float line_gap_ = 0.0f;
  std::unordered_map<int, GlyphInfo> glyphs_;
  std::shared_ptr<Font> fallback_;
  std::vector<uint8_t> scratch_;
};

}  // namespace platform::ui
