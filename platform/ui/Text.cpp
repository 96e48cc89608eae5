/*
 * Turns a string into a cached layout and the layout into textured quads. Setters only store their
 * values; Layout compares the current font, settings and string with those of the last build and
 * rebuilds on a difference. Preferred sizes and Populate both go through Layout, so they work from
 * the same result.
 */
#include "platform/ui/Text.h"

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {
namespace {
bool SameSettings(const TextSettings& a, const TextSettings& b) {
  // A new setting that affects the layout must be compared here too, or changing it would leave
  // the old layout in use.
  return a.font_size == b.font_size && a.line_spacing == b.line_spacing && a.alignment == b.alignment &&
         a.horizontal == b.horizontal && a.vertical == b.vertical && a.tab_size == b.tab_size && a.rect == b.rect;
}
}  // namespace

void Text::SetText(std::string_view text) {
  if (text != text_) text_.assign(text.data(), text.size());
}

Font& Text::GetFont() {
  uint64_t gen = FontLibrary::Generation();
  // The generation is part of the key, so a change in the font library replaces a font even when
  // file and style are the same.
  if (!font_ || gen != font_generation_ || font_key_file_ != font_file_ || font_key_style_ != font_style_) {
    font_ = FontLibrary::Get(font_file_, font_style_ == FontStyle::Bold);
    font_key_file_ = font_file_;
    font_key_style_ = font_style_;
    font_generation_ = gen;
  }
  return *font_;
}

const TextLayout& Text::Layout() {
  Font& font = GetFont();
  TextSettings s;
  s.font_size = static_cast<float>(font_size_);
  s.line_spacing = line_spacing_;
  s.alignment = alignment_;
  s.horizontal = horizontal_;
  s.vertical = vertical_;
  s.tab_size = tab_size_;
  s.rect = GetRectTransform().GetRect();
  // Comparing font addresses is reliable because laid_font_ keeps the old font alive, so a new one
  // cannot take its address.
  if (layout_valid_ && laid_font_.get() == &font && SameSettings(s, laid_settings_) && laid_text_ == text_)
    return layout_;
  layout_.Build(font, text_, s);
  layout_valid_ = true;
  laid_font_ = font_;
  laid_settings_ = s;
  laid_text_ = text_;
  // Remembers the last reported string, so rebuilding for a new size or rectangle does not repeat
  // its warnings.
  if ((layout_.HadInvalidUtf8() || !layout_.MissingCodepoints().empty()) && reported_text_ != text_) {
    reported_text_ = text_;
    if (layout_.HadInvalidUtf8())
      Log::DiagWarning("Text on '" + GetSceneObject().Path() +
                       "': the string is not valid UTF-8; bad bytes are shown as U+FFFD");
    for (uint32_t cp : layout_.MissingCodepoints())
      FontLibrary::ReportMissingGlyph(font, cp, fmt::format("Text on '{}'", GetSceneObject().Path()));
  }
  return layout_;
}

float Text::PreferredWidth() { return Layout().UnwrappedWidth(); }
float Text::PreferredHeight() { return Layout().Height(); }

bool Text::GetLayoutSizes(Axis axis, LayoutSizes& out) {
  out.min = 0.0f;
  // With wrapping, the height depends on the rectangle's current width, so the width must be
  // settled before the height is asked for. The preferred width ignores wrapping and has no such
  // dependence.
  out.preferred = axis == Axis::Horizontal ? PreferredWidth() : PreferredHeight();
  out.flexible = 0.0f;
  return true;
}

void Text::Populate(GraphicMesh& mesh) {
  const TextLayout& layout = Layout();
  Font& font = GetFont();
  GlyphAtlas& atlas = FontLibrary::Atlas();
  mesh.texture = TextureKind::Glyphs;
  mesh.distance_field = true;
  const float size = static_cast<float>(font_size_);
  const std::vector<TextLine>& lines = layout.Lines();
  for (const PlacedGlyph& pg : layout.Glyphs()) {
    // Tabs carry no glyph, and lines that do not fit may be marked invisible; both keep their
    // place in the layout but draw nothing.
    if (pg.glyph == nullptr || !pg.glyph->has_shape || !lines[static_cast<size_t>(pg.line)].visible) continue;
    if (!font.Rasterize(*pg.glyph, atlas)) continue;
    const GlyphInfo& g = *pg.glyph;
    // Glyph bounds are fractions of the font size: 0.1 at size 40 is 4 units from the pen.
    glm::vec2 lo(pg.x + g.lo.x * size, pg.baseline + g.lo.y * size);
    glm::vec2 hi(pg.x + g.hi.x * size, pg.baseline + g.hi.y * size);
    float inv = 1.0f / static_cast<float>(atlas.Size());
    // Atlas rows run top-down: the quad's top is the slot's first row.
    glm::vec2 uv_lo(static_cast<float>(g.slot.x) * inv, static_cast<float>(g.slot.y + g.slot.h) * inv);
    // With a 100-pixel atlas and a slot at y = 10 of height 20, v runs from 0.3 at the quad's
    // bottom to 0.1 at its top.
    glm::vec2 uv_hi(static_cast<float>(g.slot.x + g.slot.w) * inv, static_cast<float>(g.slot.y) * inv);
    mesh.Quad(lo, hi, uv_lo, uv_hi, color_);
  }
}

}  // namespace platform::ui
