#include "platform/ui/FontLibrary.h"

#if !defined(__EMSCRIPTEN__)  // the browser build ships its fonts (platform/web/WebFontMatch.cpp)
#include <fontconfig/fontconfig.h>
#endif

#include <map>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace platform::ui {
namespace {

struct State {
  std::map<std::string, std::shared_ptr<Font>, std::less<>> by_key;   // resolved per request
  std::map<std::string, std::shared_ptr<Font>, std::less<>> by_file;  // loaded files
  std::set<std::string, std::less<>> failed_files;
  std::set<std::pair<const Font*, uint32_t>> reported_glyphs;
  std::shared_ptr<Font> builtin;
  std::string default_file;
  std::map<std::string, std::vector<std::string>, std::less<>> faces;
  std::set<std::string, std::less<>> reported_faces;
  bool use_fontconfig = true;
  bool reported_builtin = false;
  bool reported_fontconfig = false;
  uint64_t generation = 1;
  GlyphAtlas atlas;
};
State& S() {
  static State s;
  return s;
}

// Both outcomes are remembered until Reset: a good file gives one shared Font to every request,
// and a bad one is read and logged once, then skipped silently.
std::shared_ptr<Font> LoadOnce(const std::string& path, const char* what) {
  State& s = S();
  auto it = s.by_file.find(path);
  if (it != s.by_file.end()) return it->second;
  if (s.failed_files.count(path)) return nullptr;
  std::string error;
  std::shared_ptr<Font> f = Font::LoadFile(path, 0, error);
  if (!f) {
    s.failed_files.insert(path);
    Log::DiagError(std::string("font: ") + what + ": " + error + "; trying the next font");
    return nullptr;
  }
  s.by_file.emplace(path, f);
  return f;
}

}  // namespace

#if !defined(__EMSCRIPTEN__)
namespace {

// fontconfig's best font for a pattern (the caller destroys it), or nullptr.
FcPattern* BestMatch(std::string_view pattern) {
  if (!FcInit()) return nullptr;
  std::string pat(pattern);
  FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(pat.c_str()));
  if (p == nullptr) return nullptr;
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, p, &result);
  FcPatternDestroy(p);
  return match;
}

}  // namespace

std::string FontLibrary::Match(std::string_view pattern) {
  FcPattern* match = BestMatch(pattern);
  if (match == nullptr) return "";
  std::string file;
  FcChar8* f = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch && f != nullptr) file = reinterpret_cast<char*>(f);
  FcPatternDestroy(match);
  return file;
}

std::string FontLibrary::MatchFamily(std::string_view pattern) {
  FcPattern* match = BestMatch(pattern);
  if (match == nullptr) return "";
  const std::string want(pattern.substr(0, pattern.find(':')));
  std::string file;
  bool same = false;
  FcChar8* family = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch && family != nullptr; ++i)
    if (FcStrCmpIgnoreCase(family, reinterpret_cast<const FcChar8*>(want.c_str())) == 0) same = true;
  FcChar8* f = nullptr;
  if (same && FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch && f != nullptr) file = reinterpret_cast<char*>(f);
  FcPatternDestroy(match);
  return file;
}

#endif

void FontLibrary::DefineFace(std::string name, std::vector<std::string> patterns) {
  State& s = S();
  s.faces[std::move(name)] = std::move(patterns);
  s.by_key.clear();
  ++s.generation;
}

bool FontLibrary::IsFace(std::string_view name) {
  const State& s = S();
  return s.faces.find(name) != s.faces.end();
}

std::shared_ptr<Font> FontLibrary::Get(std::string_view file, bool bold) {
  State& s = S();
  std::string key = fmt::format("{}|{}", file, bold ? 1 : 0);
  auto it = s.by_key.find(key);
  if (it != s.by_key.end()) return it->second;

  std::shared_ptr<Font> f;
  if (auto face = s.faces.find(file); face != s.faces.end()) {
    if (s.use_fontconfig)
      for (const std::string& pattern : face->second) {
        std::string match = MatchFamily(pattern);
        if (!match.empty()) f = LoadOnce(match, "a face's font");
        if (f && f->HasPostScriptOutlines()) {
          if (s.reported_faces.insert(match).second)
            Log::DiagWarning("font: '" + match + "' has PostScript outlines, which are not drawn well; face '" +
                             face->first + "' tries its next font");
          f.reset();
        }
        if (f) break;
      }
    std::shared_ptr<Font> fallback = Get("", bold);
    if (!f) {
      if (s.reported_faces.insert(face->first).second) {
        std::string list;
        for (const std::string& pattern : face->second) list += (list.empty() ? "" : ", ") + pattern;
        Log::DiagWarning(fmt::format("font: none of the fonts of the face '{}' ({}) is installed; its texts use {}",
                                     face->first, list, fallback->Name()));
      }
      f = fallback;
    } else if (f != fallback && !f->Fallback()) {
      f->SetFallback(fallback);
    }
    s.by_key.emplace(std::move(key), f);
    return f;
  }
  if (!file.empty()) f = LoadOnce(std::string(file), "the text's font file");
  if (!f && !s.default_file.empty()) f = LoadOnce(s.default_file, "the default font file");
  if (!f && s.use_fontconfig) {
    const char* pattern = bold ? "sans:bold" : "sans";
    std::string match = Match(pattern);
    if (match.empty()) {
      if (!s.reported_fontconfig)
        Log::DiagError(std::string("font: fontconfig matches no font for '") + pattern + "'");
      s.reported_fontconfig = true;
    } else {
      f = LoadOnce(match, "fontconfig's match");
    }
  }
  if (!f) {
    if (!s.builtin) s.builtin = Font::BuiltIn();
    if (!s.reported_builtin)
      Log::DiagError("font: no font file could be read; texts use the built-in stroke font (ASCII only)");
    s.reported_builtin = true;
    f = s.builtin;
  }
  s.by_key.emplace(std::move(key), f);
  return f;
}

void FontLibrary::SetDefaultFontFile(std::string path) {
  State& s = S();
  s.default_file = std::move(path);
  s.by_key.clear();
  ++s.generation;
}

const std::string& FontLibrary::DefaultFontFile() { return S().default_file; }

void FontLibrary::SetUseFontconfig(bool on) {
  State& s = S();
  s.use_fontconfig = on;
  s.by_key.clear();
  ++s.generation;
}

uint64_t FontLibrary::Generation() { return S().generation; }
GlyphAtlas& FontLibrary::Atlas() { return S().atlas; }

void FontLibrary::ReportMissingGlyph(const Font& font, uint32_t codepoint, std::string_view where) {
  State& s = S();
  if (!s.reported_glyphs.insert({&font, codepoint}).second) return;
  Log::DiagWarning(fmt::format("font '{}' has no glyph for U+{:04X} (in {}); a box is drawn in its place",
                               font.Name(), codepoint, where));
}

void FontLibrary::Reset() {
  State& s = S();
  s.by_key.clear();
  s.by_file.clear();
  s.failed_files.clear();
  s.reported_glyphs.clear();
  s.builtin.reset();
  s.default_file.clear();
  s.faces.clear();
  s.reported_faces.clear();
  s.use_fontconfig = true;
  s.reported_builtin = false;
  s.reported_fontconfig = false;
  ++s.generation;
  s.atlas.Reset();
}

}  // namespace platform::ui

// The sanitizer build's leak check, for runs by hand as well as under ctest: what the system
// libraries keep until the process ends (fontconfig's caches, the GL driver, SDL, OpenAL) is theirs
// to free, not a leak of ours. The tests' suppression file, cmake/lsan.supp, lists the same.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DP_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define DP_LEAK_CHECKED 1
#endif
#ifdef DP_LEAK_CHECKED
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libGLX\nleak:libEGL\nleak:libgallium\nleak:libLLVM\nleak:swrast_dri\nleak:libfontconfig\n"
         "leak:libSDL2\nleak:libopenal\nleak:libdbus\n";
}
#endif
