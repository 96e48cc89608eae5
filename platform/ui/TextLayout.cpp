/*
 * Converts UTF-8 into positioned glyphs grouped in lines. Build decodes the string, measures it
 * without wrapping, places glyphs along a pen that restarts at 0 on each line, and finally moves
 * every line into the rectangle by its alignment. Until that last pass, x is relative to the
 * line's start. The stored glyphs point into the font, so it must outlive the result.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {
namespace {
constexpr uint32_t kReplacement = 0xFFFD;
constexpr int kNoGlyph = -2;  // no previous glyph to kern with
}  // namespace

bool TextLayout::DecodeUtf8(std::string_view s, std::vector<uint32_t>& out) {
  out.clear();
  bool valid = true;
  size_t i = 0, n = s.size();
  auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  while (i < n) {
    uint8_t b = byte(i);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    // The lead byte's high bits give the length, and 0 marks a byte that cannot start a character.
    // E2 82 AC has length 3 and builds 0x2, 0x82, then 0x20AC.
    int len = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    uint32_t cp = len == 2 ? b & 0x1Fu : len == 3 ? b & 0x0Fu : b & 0x07u;
    // Checking the length first keeps a sequence cut off at the end from reading past the string.
    bool ok = len != 0 && i + static_cast<size_t>(len) <= n;
    for (int k = 1; ok && k < len; ++k) {
      uint8_t c = byte(i + static_cast<size_t>(k));
      if ((c & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (c & 0x3Fu);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF ||
               (cp >= 0xD800 && cp <= 0xDFFF)))
      ok = false;
    if (!ok) {
      valid = false;
      // One replacement stands for the bad byte and the continuation bytes after it: E2 82
      // followed by 'A' gives U+FFFD and then 'A'.
      out.push_back(kReplacement);
      ++i;  // resynchronise on the next byte
      while (i < n && (byte(i) & 0xC0) == 0x80) ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return valid;
}

void TextLayout::FinishLine(float width) {
  TextLine& l = lines_.back();
  l.width = width;
}

void TextLayout::Build(Font& font, std::string_view utf8, const TextSettings& s) {
  invalid_utf8_ = !DecodeUtf8(utf8, codepoints_);
  glyphs_.clear();
  lines_.clear();
  missing_.clear();
  const float size = std::max(std::isfinite(s.font_size) ? s.font_size : 0.0f, 0.0f);
  int space = font.FindGlyph(' ');
  float space_advance = (space != Font::kMissingGlyph ? font.Glyph(space).advance : 0.25f) * size;
  float tab = static_cast<float>(std::max(s.tab_size, 1)) * space_advance;
  // Moves to the next stop even when already on one: with stops every 40, a pen at 40 goes to 80.
  // The small term treats 39.999 as 40, and a zero tab width leaves the pen in place instead of
  // dividing by zero.
  auto next_tab = [&](float pen) { return tab > 0.0f ? (std::floor(pen / tab + 1e-4f) + 1.0f) * tab : pen; };
  auto glyph_of = [&](uint32_t cp) -> GlyphInfo& {
    int g = font.FindGlyph(cp);
    // Control characters are not reported, and a repeated character is listed once.
    if (g == Font::kMissingGlyph && cp >= 32 && std::find(missing_.begin(), missing_.end(), cp) == missing_.end())
      missing_.push_back(cp);
    return font.Glyph(g);
  };

  // The width without wrapping, for preferred sizes.
  {
    float pen = 0.0f, widest = 0.0f;
    int prev = kNoGlyph;
    for (uint32_t cp : codepoints_) {
      if (cp == '\n') {
        widest = std::max(widest, pen);
        pen = 0.0f;
        prev = kNoGlyph;
      } else if (cp == '\t') {
        pen = next_tab(pen);
        prev = kNoGlyph;
      } else if (cp != '\r') {
        GlyphInfo& g = font.Glyph(font.FindGlyph(cp));
        if (prev != kNoGlyph) pen += font.Kerning(prev, g.glyph) * size;
        pen += g.advance * size;
        prev = g.glyph;
      }
    }
    unwrapped_width_ = std::max(widest, pen);
  }

  const bool wrap = s.horizontal == HorizontalWrapMode::Wrap && s.rect.width > 0.0f;
  // The tolerance keeps text in a rectangle of exactly its preferred width from wrapping through
  // rounding.
  const float max_width = s.rect.width + 1e-3f;
  lines_.push_back({});
  float pen = 0.0f;
  int prev = kNoGlyph;
  int break_at = -1;  // where the line may be broken: after the latest run of spaces
  auto new_line = [&](int32_t first) {
    TextLine l;
    l.first = first;
    lines_.push_back(l);
  };
  auto close_line = [&](float width, int32_t end) {
    lines_.back().count = end - lines_.back().first;
    FinishLine(width);
  };
  for (uint32_t cp : codepoints_) {
    int32_t line = static_cast<int32_t>(lines_.size()) - 1;
    int32_t count = static_cast<int32_t>(glyphs_.size());
    if (cp == '\r') continue;
    if (cp == '\n') {
      close_line(pen, count);
      new_line(count);
      pen = 0.0f;
      prev = kNoGlyph;
      break_at = -1;
      continue;
    }
    if (cp == '\t') {
      float to = next_tab(pen);
      glyphs_.push_back({cp, nullptr, pen, 0.0f, to - pen, line});
      pen = to;
      prev = kNoGlyph;
      // A tab is a place to break, just like a space.
      break_at = static_cast<int>(glyphs_.size());
      continue;
    }
    GlyphInfo& g = glyph_of(cp);
    float kern = prev != kNoGlyph ? font.Kerning(prev, g.glyph) * size : 0.0f;
    float advance = g.advance * size;
    // Spaces may run past the edge, so they do not start a wrapped line. Requiring a glyph on the
    // line already lets one wider than the rectangle be placed instead of producing empty lines.
    if (wrap && cp != ' ' && pen + kern + advance > max_width && count > lines_.back().first) {
      int32_t first = lines_.back().first;
      if (break_at > first && break_at <= count) {
        // Break after the spaces: the line ends at its last non-space glyph.
        float end = 0.0f;
        // Leaving trailing spaces out of the width keeps centred and right-aligned lines flush
        // with their visible text.
        for (int32_t k = first; k < break_at; ++k)
          if (glyphs_[k].codepoint != ' ') end = std::max(end, glyphs_[k].x + glyphs_[k].advance);
        // The unfinished word moves to the new line's start: if it began at 70 and the pen is at
        // 95, its first glyph goes to 0 and the pen to 25.
        float shift = break_at < count ? glyphs_[break_at].x : pen;
        close_line(end, break_at);
        new_line(break_at);
        for (int32_t k = break_at; k < count; ++k) {
          glyphs_[k].x -= shift;
          glyphs_[k].line = line + 1;
        }
        pen -= shift;
      } else {
        // Without a break place on this line, the word itself is split before the current glyph.
        close_line(pen, count);
        new_line(count);
        pen = 0.0f;
      }
      line = static_cast<int32_t>(lines_.size()) - 1;
      kern = 0.0f;
      break_at = -1;
    }
    glyphs_.push_back({cp, &g, pen + kern, 0.0f, advance, line});
    pen += kern + advance;
    prev = g.glyph;
    // Moves on with each space, so a whole run of them stays on the earlier line.
    if (cp == ' ') break_at = static_cast<int>(glyphs_.size());
  }
  // Closes the last line, which exists even for an empty string; that text is therefore one line
  // high.
  close_line(pen, static_cast<int32_t>(glyphs_.size()));

  // Vertical and horizontal placement.
  const float ascent = font.Ascent() * size, descent = font.Descent() * size;
  line_height_ = (font.Ascent() - font.Descent() + font.LineGap()) * size *
                 (std::isfinite(s.line_spacing) ? s.line_spacing : 1.0f);
  const size_t n = lines_.size();
  // Line spacing affects only the steps between baselines. With ascent 32, descent -8 and a line
  // height of 44, two lines are 40 + 44 = 84 high.
  height_ = (ascent - descent) + static_cast<float>(n - 1) * line_height_;
  glm::vec2 frac = AnchorFractionFromTop(s.alignment);
  const float rect_top = s.rect.y + s.rect.height;
  // A fraction of 0 puts the text at the top and 1 at the bottom. At 0.5, text 84 high in a
  // rectangle of 100 starts 8 below the top; taller text sticks out equally at both ends.
  const float top = rect_top - (s.rect.height - height_) * frac.y;
  width_ = 0.0f;
  for (size_t k = 0; k < n; ++k) {
    TextLine& l = lines_[k];
    l.baseline = top - ascent - static_cast<float>(k) * line_height_;
    // A line is shown or hidden as a whole, with half a unit of slack for rounding. Hidden lines
    // still count towards the width and height.
    l.visible = s.vertical == VerticalWrapMode::Overflow ||
                (l.baseline + descent >= s.rect.y - 0.5f && l.baseline + ascent <= rect_top + 0.5f);
    width_ = std::max(width_, l.width);
    float x = s.rect.x + (s.rect.width - l.width) * frac.x;
    for (int32_t i = l.first; i < l.first + l.count; ++i) {
      glyphs_[i].x += x;
      glyphs_[i].baseline = l.baseline;
    }
  }
}

}  // namespace platform::ui
