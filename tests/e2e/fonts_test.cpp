// The interface's typefaces: every character any shipped canvas shows, and the texts the game
// writes at run time, has a glyph in the face its text names (or in the face's fallback), so no
// box is ever drawn in place of a letter or a symbol.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/TextLayout.h"
#include "ui/DiscGameFonts.h"

namespace {

namespace fs = std::filesystem;
using platform::ui::Font;
using platform::ui::FontLibrary;

struct Label {
  std::string where, font, text;
  bool bold;
};

void Collect(const nlohmann::json& node, const std::string& file, std::vector<Label>& out) {
  if (node.is_object()) {
    if (node.value("type", "") == "Text" && node.contains("fields")) {
      const auto& f = node["fields"];
      out.push_back({file, f.value("Font", ""), f.value("Text", ""), f.value("FontStyle", 0) == 1});
    }
    for (const auto& [key, value] : node.items()) Collect(value, file, out);
  } else if (node.is_array()) {
    for (const auto& value : node) Collect(value, file, out);
  }
}

TEST(Fonts, EveryCharacterTheInterfaceShowsHasAGlyph) {
  DefineGameFonts();
  std::vector<Label> labels;
  const fs::path ui = fs::path(DP_SOURCE_DIR) / "assets/prefabs/ui";
  for (const auto& e : fs::directory_iterator(ui)) {
    std::ifstream in(e.path());
    Collect(nlohmann::json::parse(in), e.path().filename().string(), labels);
  }
  ASSERT_GT(labels.size(), 40u);
  // What the game writes into its texts while it runs (banners, results, counters, labels).
  for (const char* s : {"Good Luck", "Nice", "Great", "Very Good", "Good", "Perfect!", "Wonderful+4", "Awesome Hit+2",
                        "\t  Missed \n The Line", "  Must Pass \n The Green Line", "Perfect!\nYou Win", "Failed",
                        "+150", "+1", "Win 3X\n3000", "3", "2", "1", "Start", "Halfway!", "0123456789", "TH PLACE"})
    for (const char* face : {"Display", "Clean"}) labels.push_back({"the game's code", face, s, true});

  std::vector<uint32_t> cps;
  for (const Label& l : labels) {
    Font& font = *FontLibrary::Get(l.font, l.bold);
    ASSERT_FALSE(font.IsBuiltIn()) << "no font file could be read here";
    platform::ui::TextLayout::DecodeUtf8(l.text, cps);
    for (uint32_t cp : cps) {
      if (cp == ' ' || cp == '\t' || cp == '\n') continue;
      EXPECT_NE(font.FindGlyph(cp), Font::kMissingGlyph)
          << l.where << ": U+" << std::hex << cp << " of \"" << l.text << "\" in face '" << l.font << "' (" << font.Name() << ")";
    }
  }
  FontLibrary::Reset();
}

TEST(Fonts, TheFacesAreTheInstalledDebianFonts) {
  DefineGameFonts();
  if (FontLibrary::MatchFamily("Comfortaa:bold").empty() || FontLibrary::MatchFamily("Quicksand:bold").empty())
    GTEST_SKIP() << "fonts-comfortaa and fonts-quicksand (scripts/setup.sh) are not installed";
  EXPECT_EQ(FontLibrary::Get("Display", true)->Name(), "Comfortaa");
  EXPECT_EQ(FontLibrary::Get("Clean", true)->Name(), "Quicksand");
  ASSERT_TRUE(FontLibrary::Get("Display", true)->Fallback());
  EXPECT_EQ(FontLibrary::Get("Display", true)->Fallback()->Name(), "DejaVu Sans");
  FontLibrary::Reset();
}

}  // namespace
