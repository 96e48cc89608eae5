#pragma once
// Where Text finds its fonts. A text's font is, in this order: the file its Font field names;
// the default font file (SetDefaultFontFile, the setting the application passes on); the font
// fontconfig matches for "sans" ("sans:bold" for bold text; DejaVu Sans on a Debian machine);
// the built-in stroke font. Each step that fails is reported once on the diagnostics log, naming
// the file or pattern, and the next one is tried, so bad font settings never stop the game.
//
// A Font field may also name a face (DefineFace): a role such as "Display" with the font
// families that may play it, in order of preference ("Cherry Bomb", "Quicksand:bold"). The first
// family fontconfig finds installed is used (a family fontconfig would only stand in for is not
// taken, nor one with PostScript outlines), with the default font of the same weight as its
// fallback for code points it lacks, so
// every glyph the interface uses still shows. A face none of whose families is installed is
// reported once and draws in the default font.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/GlyphAtlas.h"

namespace platform::ui {

class FontLibrary {
 public:
  static std::shared_ptr<Font> Get(std::string_view file, bool bold);
  // Defines (or redefines) a face: its name and the fontconfig patterns to try, in order.
  static void DefineFace(std::string name, std::vector<std::string> patterns);
  static bool IsFace(std::string_view name);
  // The file fontconfig matches for a pattern only when it is of the family the pattern names
  // (before any ':'), compared without regard to case; "" otherwise.
  static std::string MatchFamily(std::string_view pattern);
  static void SetDefaultFontFile(std::string path);
  static const std::string& DefaultFontFile();
  // The file fontconfig matches for a pattern ("sans", "sans:bold"), or "" when it matches none.
  static std::string Match(std::string_view pattern);
  // Stops fontconfig from being asked (tests of the fallback chain); on by default.
  static void SetUseFontconfig(bool on);
  // Counts changes of settings, so texts look their font up again.
  static uint64_t Generation();

  // The atlas every font rasterises into.
  static GlyphAtlas& Atlas();

  // Reports once per font and code point that a glyph is missing.
  static void ReportMissingGlyph(const Font& font, uint32_t codepoint, std::string_view where);

  // Forgets fonts, settings and the atlas (tests).
  static void Reset();
};

}  // namespace platform::ui
