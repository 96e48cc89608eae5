// Text layout: lines, tab stops, wrapping, alignment, truncation; bad strings, missing glyphs and
// missing fonts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "UiTestSupport.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Text.h"

namespace uitest {
namespace {

using ::testing::HasSubstr;

// Fixture for layout tests that measure with the font actually in use. Expected positions are
// computed from its advances and line metrics, not written as fixed pixels, so they hold for
// whatever font the machine provides. The teardown resets the font library, because its settings
// are shared and several tests change them.
class TextTest : public UiWorld {
 protected:
  void TearDown() override {
    FontLibrary::Reset();
    UiWorld::TearDown();
  }
  Text& Label(const std::string& s, glm::vec2 size = {600, 400}, TextAnchor align = TextAnchor::UpperLeft) {
    RectTransform& rt = Widget(*canvas_object, "Label", size);
    Text& t = rt.GetSceneObject().AddComponent<Text>();
    // The tests multiply font metrics by 40 to get line positions, so this size and those factors
    // have to change together.
    t.SetFontSize(40);
    t.SetAlignment(align);
    t.SetText(s);
    return t;
  }
  // Glyph advances are stored for a font size of 1, so they are scaled by the text's size.
  float Advance(Text& t, uint32_t cp) {
    Font& f = t.GetFont();
    return f.Glyph(f.FindGlyph(cp)).advance * static_cast<float>(t.FontSize());
  }
  // The placed glyph of the n-th occurrence of `cp`.
  const PlacedGlyph& Find(const TextLayout& l, uint32_t cp, int n = 0) {
    for (const PlacedGlyph& g : l.Glyphs())
      if (g.codepoint == cp && n-- == 0) return g;
    // The function returns a reference, so the fallback must outlive the call. The failure is
    // recorded and the test goes on with an empty glyph.
    static PlacedGlyph none;
    ADD_FAILURE() << "no glyph U+" << std::hex << cp;
    return none;
  }
};

TEST_F(TextTest, LineBreaksAndTabsLandOnTheLinesAndTabStopsExpected) {
  // Three line breaks make four lines, the third of them empty.
  Text& t = Label("ab\tc\nd\n\n\t\tx");
  const TextLayout& l = t.Layout();
  const Rect r = t.GetRectTransform().GetRect();
  // Tab stops are four spaces apart by default, counted from the start of the line.
  const float tab = 4.0f * Advance(t, ' ');
  ASSERT_EQ(l.Lines().size(), 4u);
  EXPECT_NEAR(Find(l, 'a').x, r.x, 1e-3f);
  EXPECT_NEAR(Find(l, 'c').x, r.x + tab, 1e-3f) << "'ab' is shorter than a tab stop";
  EXPECT_NEAR(Find(l, 'd').x, r.x, 1e-3f);
  EXPECT_NEAR(Find(l, 'x').x, r.x + 2 * tab, 1e-3f) << "two tabs, two stops";
  Font& f = t.GetFont();
  const float line = (f.Ascent() - f.Descent() + f.LineGap()) * 40.0f;
  EXPECT_NEAR(l.Lines()[0].baseline, r.y + r.height - f.Ascent() * 40.0f, 1e-3f);
  for (size_t i = 1; i < 4; ++i) EXPECT_NEAR(l.Lines()[i].baseline, l.Lines()[0].baseline - i * line, 1e-3f);
  EXPECT_EQ(Find(l, 'x').line, 3) << "the empty line counts";
  // The height runs from the top of the first line to the bottom of the last, so the line gap
  // counts between lines but not after the final one.
  EXPECT_NEAR(l.Height(), (f.Ascent() - f.Descent()) * 40.0f + 3 * line, 1e-3f);

  // A tab past a stop goes to the next one.
  t.SetText("abcdefg\tz");
  float before = Find(t.Layout(), 'g').x + Advance(t, 'g') - r.x;
  // Rounds down and adds one: text 2.3 stops wide continues at stop 3. Text that ends exactly on a
  // stop still moves on to the next.
  float stop = (std::floor(before / tab) + 1) * tab;
  EXPECT_NEAR(Find(t.Layout(), 'z').x, r.x + stop, 1e-3f);
}

TEST_F(TextTest, TheMissedTheLineMessageKeepsItsLeadingTabAndSpaces) {
  Text& t = Label("\t  Missed \n The Line", {800, 300}, TextAnchor::MiddleCenter);
  const TextLayout& l = t.Layout();
  ASSERT_EQ(l.Lines().size(), 2u);
  const TextLine& first = l.Lines()[0];
  const PlacedGlyph& m = Find(l, 'M');
  const float tab = 4.0f * Advance(t, ' ');
  // The M follows a tab and two spaces, so going back by their widths gives the start of the line.
  // This holds because a leading tab is exactly one stop wide.
  const float line_start = m.x - tab - 2 * Advance(t, ' ');
  // Each line is centred as a whole, its leading and trailing blanks included.
  const Rect r = t.GetRectTransform().GetRect();
  EXPECT_NEAR(line_start + first.width / 2, r.x + r.width / 2, 1e-2f);
  EXPECT_NEAR(Find(l, 'T').x - Advance(t, ' ') + l.Lines()[1].width / 2, r.x + r.width / 2, 1e-2f);
  // The block of two lines is centred vertically.
  Font& f = t.GetFont();
  // The descent is negative, so adding it gives the lower edge of the second line.
  float top = first.baseline + f.Ascent() * 40.0f, bottom = l.Lines()[1].baseline + f.Descent() * 40.0f;
  EXPECT_NEAR((top + bottom) / 2, r.y + r.height / 2, 1e-2f);
}

TEST_F(TextTest, WrapsAtSpacesAndBreaksWordsLongerThanTheLine) {
  // The label starts empty because its font is needed to measure the letters before the box can be
  // given its width.
  Text& t = Label("", {10, 400});
  // The extra half space keeps the limit clear of rounding: three letters surely fit.
  const float w = Advance(t, 'a') * 3 + Advance(t, ' ') * 0.5f;  // three letters fit, four do not
  t.GetRectTransform().SetSizeDelta({w, 400});
  t.SetText("aaa bb cccccccc");
  const TextLayout& l = t.Layout();
  // The eight c's are longer than a line and have no space to break at, so they are cut after the
  // third and the sixth.
  ASSERT_EQ(l.Lines().size(), 5u);  // "aaa", "bb", "ccc", "ccc", "cc"
  int per_line[5] = {};
  for (const PlacedGlyph& g : l.Glyphs())
    if (g.codepoint != ' ') ++per_line[g.line];
  // Spaces are left out of the count, so the check does not depend on which line holds the space
  // at a break.
  EXPECT_THAT(per_line, ::testing::ElementsAre(3, 2, 3, 3, 2));
  EXPECT_NEAR(l.Lines()[0].width, 3 * Advance(t, 'a'), 1e-3f) << "the space it broke at is not counted";
  EXPECT_NEAR(Find(l, 'b').x, t.GetRectTransform().GetRect().x, 1e-3f) << "a new line starts at the left";
  // The width as if on one line counts both spaces, including those where the wrapped text broke.
  EXPECT_NEAR(l.UnwrappedWidth(), 3 * Advance(t, 'a') + 2 * Advance(t, ' ') + 2 * Advance(t, 'b') + 8 * Advance(t, 'c'),
              1.0f);

  t.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  EXPECT_EQ(t.Layout().Lines().size(), 1u);
}

TEST_F(TextTest, AlignmentAndTruncation) {
  Text& t = Label("Coins", {600, 200}, TextAnchor::LowerRight);
  const Rect r = t.GetRectTransform().GetRect();
  const TextLayout& l = t.Layout();
  const PlacedGlyph& s = Find(l, 's');
  // Right alignment puts the end of the last letter's advance on the edge of the box, not the edge
  // of its visible shape.
  EXPECT_NEAR(s.x + s.advance, r.x + r.width, 1e-3f);
  EXPECT_NEAR(l.Lines()[0].baseline + t.GetFont().Descent() * 40.0f, r.y, 1e-3f);

  t.SetAlignment(TextAnchor::UpperLeft);
  t.SetText("one\ntwo\nthree");
  t.GetRectTransform().SetSizeDelta({600, 60});  // room for one line
  t.SetVerticalOverflow(VerticalWrapMode::Truncate);
  const TextLayout& cut = t.Layout();
  // Truncation keeps the lines in the layout and marks them as not visible, so the line count
  // stays three.
  ASSERT_EQ(cut.Lines().size(), 3u);
  EXPECT_TRUE(cut.Lines()[0].visible);
  EXPECT_FALSE(cut.Lines()[1].visible);
  EXPECT_FALSE(cut.Lines()[2].visible);
}

TEST_F(TextTest, BadUtf8AndMissingGlyphsAreReportedOnceAndDrawnAsSomething) {
  ScopedLogCapture log;
  Text& t = Label("ok\xFF\xC3(\xEE\x80\x80");  // a stray byte, a cut sequence, then U+E000
  const TextLayout& l = t.Layout();
  std::vector<uint32_t> cps;
  for (const PlacedGlyph& g : l.Glyphs()) cps.push_back(g.codepoint);
  // The byte FF cannot occur in UTF-8, and C3 needs a following byte that '(' is not. Each becomes
  // one U+FFFD, and the '(' is kept as a character of its own. EE 80 80 is well formed and decodes
  // to U+E000.
  EXPECT_THAT(cps, ::testing::ElementsAre('o', 'k', 0xFFFD, 0xFFFD, '(', 0xE000));
  EXPECT_EQ(Find(l, 0xE000).glyph->glyph, Font::kMissingGlyph);
  EXPECT_TRUE(Find(l, 0xE000).glyph->has_shape) << "the box";
  // Laying out and drawing again must not repeat the messages; the count below stays at two.
  t.Layout();
  ui->BuildDrawList(*world);
  auto diag = log.Sink().Messages(LogChannel::Diagnostics);
  ASSERT_EQ(diag.size(), 2u);
  EXPECT_THAT(diag[0], HasSubstr("Text on 'Canvas/Label': the string is not valid UTF-8"));
  EXPECT_THAT(diag[1], HasSubstr("font 'DejaVu Sans' has no glyph for U+E000 (in Text on 'Canvas/Label')"));

  EXPECT_EQ(ui->BuildDrawList(*world).Vertices().size(), 6u * 4u) << "every character draws a glyph";
}

TEST_F(TextTest, WithoutAReadableFontTextFallsBackToTheBuiltInFont) {
  ScopedLogCapture log;
  std::string junk = ::testing::TempDir() + "not-a-font.ttf";
  if (std::FILE* f = std::fopen(junk.c_str(), "wb")) {
    std::fputs("this is not a font file at all", f);
    std::fclose(f);
  }
  // Font lookup is turned off first, otherwise an installed font could be found and the built-in
  // one would never be reached.
  FontLibrary::SetUseFontconfig(false);
  FontLibrary::SetDefaultFontFile("/no/such/font.ttf");
  Text& t = Label("Play 3");
  t.SetFontFile(junk);
  // Asking for the font tries the text's own file, then the default file, then the built-in font.
  // The three messages below follow that order.
  EXPECT_TRUE(t.GetFont().IsBuiltIn());
  auto diag = log.Sink().Messages(LogChannel::Diagnostics);
  ASSERT_EQ(diag.size(), 3u);
  EXPECT_THAT(diag[0], HasSubstr("the text's font file: '" + junk + "' is not a TrueType or OpenType font"));
  EXPECT_THAT(diag[1], HasSubstr("the default font file: cannot open '/no/such/font.ttf'"));
  EXPECT_THAT(diag[2], HasSubstr("texts use the built-in stroke font"));
  // It lays out and draws: five letters with strokes, the space none.
  const TextLayout& l = t.Layout();
  EXPECT_GT(l.UnwrappedWidth(), 0.0f);
  // "Play 3" has six characters, but the space has no strokes and adds no quad: 5 * 4 = 20
  // vertices.
  EXPECT_EQ(ui->BuildDrawList(*world).Vertices().size(), 5u * 4u);
  // Another text with another bad file says nothing new about the default.
  Label("again").GetFont();
  // The failure of the default file was already reported, so the count stays at three.
  EXPECT_EQ(log.Sink().Messages(LogChannel::Diagnostics).size(), 3u);
}

TEST_F(TextTest, ASettingNamesAnotherFontFile) {
  std::string bold = FontLibrary::Match("sans:bold");
  if (bold.empty()) GTEST_SKIP() << "fontconfig knows no bold sans font here";
  FontLibrary::SetDefaultFontFile(bold);
  Text& t = Label("Bold");
  EXPECT_EQ(t.GetFont().File(), bold);
  FontLibrary::SetDefaultFontFile("");
  // The same text object is asked again without being changed, so it must not hold on to the font
  // it got before.
  EXPECT_EQ(t.GetFont().File(), FontLibrary::Match("sans")) << "texts follow a changed setting";
}

}  // namespace
}  // namespace uitest
