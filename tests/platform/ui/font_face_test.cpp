// Named faces (a role such as "Display" played by the first installed of a list of families)
// and a font's fallback, which draws the code points the font lacks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "UiTestSupport.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Text.h"

namespace uitest {
namespace {

using ::testing::HasSubstr;

class FontFace : public UiWorld {
 protected:
  void SetUp() override {
    UiWorld::SetUp();
    if (FontLibrary::MatchFamily("DejaVu Sans").empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
  }
  void TearDown() override {
    FontLibrary::Reset();
    UiWorld::TearDown();
  }
  Text& Label(const std::string& font, const std::string& s) {
    RectTransform& rt = Widget(*canvas_object, "Label", {600, 200});
    Text& t = rt.GetSceneObject().AddComponent<Text>();
    t.SetFontFile(font);
    t.SetText(s);
    return t;
  }
};

TEST_F(FontFace, AFaceTakesItsFirstInstalledFamilyNotOneFontconfigWouldPutInItsPlace) {
  // fontconfig answers any family with some font; a face must not take that stand-in.
  EXPECT_FALSE(FontLibrary::Match("No Such Family Zq").empty());
  EXPECT_EQ(FontLibrary::MatchFamily("No Such Family Zq"), "");
  FontLibrary::DefineFace("Title", {"No Such Family Zq", "DejaVu Sans:bold"});
  EXPECT_TRUE(FontLibrary::IsFace("Title"));
  Text& t = Label("Title", "Go");
  EXPECT_EQ(t.GetFont().File(), FontLibrary::MatchFamily("DejaVu Sans:bold"));

  // Redefined, the texts follow.
  FontLibrary::DefineFace("Title", {"DejaVu Sans"});
  EXPECT_EQ(t.GetFont().File(), FontLibrary::MatchFamily("DejaVu Sans"));
}

TEST_F(FontFace, AFaceWithNoneOfItsFamiliesInstalledDrawsInTheDefaultFontAndSaysSoOnce) {
  ScopedLogCapture log;
  FontLibrary::DefineFace("Ghost", {"No Such Family Zq", "Nor This One Zq"});
  Text& a = Label("Ghost", "One");
  EXPECT_EQ(&a.GetFont(), FontLibrary::Get("", false).get());
  Label("Ghost", "Two").GetFont();
  auto diag = log.Sink().Messages(LogChannel::Diagnostics);
  ASSERT_EQ(diag.size(), 1u);
  EXPECT_THAT(diag[0], HasSubstr("none of the fonts of the face 'Ghost' (No Such Family Zq, Nor This One Zq)"));
}

TEST_F(FontFace, CodePointsAFontLacksAreDrawnByItsFallback) {
  std::string error;
  std::shared_ptr<Font> dejavu = Font::LoadFile(FontLibrary::MatchFamily("DejaVu Sans"), 0, error);
  ASSERT_TRUE(dejavu) << error;
  std::shared_ptr<Font> ascii = Font::BuiltIn();  // printable ASCII only
  const uint32_t star = 0x2605;
  ASSERT_EQ(ascii->FindGlyph(star), Font::kMissingGlyph);
  ascii->SetFallback(dejavu);

  int g = ascii->FindGlyph(star);
  ASSERT_GE(g, Font::kFallbackGlyphBase);
  EXPECT_EQ(ascii->FindGlyph('A'), 'A') << "its own glyphs stay its own";
  EXPECT_FLOAT_EQ(ascii->Glyph(g).advance, dejavu->Glyph(dejavu->FindGlyph(star)).advance);
  EXPECT_FLOAT_EQ(ascii->Kerning('A', g), 0.0f);
  EXPECT_TRUE(ascii->Rasterize(ascii->Glyph(g), FontLibrary::Atlas()));
  EXPECT_GT(ascii->Glyph(g).slot.w, 0);

  TextLayout layout;
  TextSettings settings;
  layout.Build(*ascii, "A\xE2\x98\x85", settings);  // "A★"
  EXPECT_TRUE(layout.MissingCodepoints().empty());

  // Neither itself nor a fallback's fallback: no loops.
  dejavu->SetFallback(ascii);
  ascii->SetFallback(ascii);
  EXPECT_EQ(ascii->Fallback(), nullptr);
  EXPECT_EQ(dejavu->FindGlyph(0xE000), Font::kMissingGlyph);
  dejavu->SetFallback(nullptr);
}

}  // namespace
}  // namespace uitest
