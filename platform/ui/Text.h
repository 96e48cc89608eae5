#pragma once
// A text label: a UTF-8 string in a font size (pixels of the canvas), colour, alignment and
// wrapping, drawn from glyph distance fields, so it stays crisp whatever scale a clip or a canvas
// scaler gives it. The layout is made again only when the string, the size, the rectangle or a
// setting changed; a frame that changes nothing costs no layout and no allocation.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace platform::ui {

class Font;

enum class FontStyle : int32_t { Normal, Bold };

class Text final : public Graphic {
  DP_COMPONENT(Text)

  template <class V>
  void Visit(V& v) {
    VisitGraphic(v);
    v("Text", text_);
    v("Font", font_file_);
    v("FontStyle", font_style_);
    v("FontSize", font_size_);
    v("LineSpacing", line_spacing_);
    v("Alignment", alignment_);
    v("HorizontalOverflow", horizontal_);
    v("VerticalOverflow", vertical_);
    v("TabSize", tab_size_);
  }

  const std::string& GetText() const { return text_; }
  void SetText(std::string_view text);
  int32_t FontSize() const { return font_size_; }
  void SetFontSize(int32_t size) { font_size_ = size; }
  FontStyle Style() const { return font_style_; }
  void SetStyle(FontStyle s) { font_style_ = s; }
  // A font file for this text; "" for the default (see FontLibrary).
  const std::string& FontFile() const { return font_file_; }
  void SetFontFile(std::string file) { font_file_ = std::move(file); }
  float LineSpacing() const { return line_spacing_; }
  void SetLineSpacing(float s) { line_spacing_ = s; }
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  HorizontalWrapMode HorizontalOverflow() const { return horizontal_; }
  void SetHorizontalOverflow(HorizontalWrapMode m) { horizontal_ = m; }
  VerticalWrapMode VerticalOverflow() const { return vertical_; }
  void SetVerticalOverflow(VerticalWrapMode m) { vertical_ = m; }
  int32_t TabSize() const { return tab_size_; }
  void SetTabSize(int32_t spaces) { tab_size_ = spaces; }

  // The font in use (resolved through FontLibrary).
  Font& GetFont();
  // The current layout in the rectangle's local units, made again if anything changed.
  const TextLayout& Layout();
  float PreferredWidth();
  float PreferredHeight();

  void Populate(GraphicMesh& mesh) override;
  bool GetLayoutSizes(Axis axis, LayoutSizes& out) override;

 private:
  std::string text_;
  std::string font_file_;
  FontStyle font_style_ = FontStyle::Normal;
  int32_t font_size_ = 40;
  float line_spacing_ = 1.0f;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontal_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode vertical_ = VerticalWrapMode::Overflow;
  int32_t tab_size_ = 4;

  std::shared_ptr<Font> font_;
  std::string font_key_file_;
  FontStyle font_key_style_ = FontStyle::Normal;
  uint64_t font_generation_ = 0;

  // What the cached layout was made from.
  TextLayout layout_;
  bool layout_valid_ = false;
  std::string laid_text_;
  TextSettings laid_settings_;
  std::shared_ptr<Font> laid_font_;  // kept alive: the layout points at its glyphs
  std::string reported_text_;
};

}  // namespace platform::ui
