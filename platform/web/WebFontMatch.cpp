// A browser has no fontconfig and no system fonts the page can read: the packed assets carry
// the fonts the desktop finds on a Debian machine, at fixed places, and the match names them.
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/ui/FontLibrary.h"
#include "platform/web/WebFiles.h"

namespace platform::ui {

std::string FontLibrary::Match(std::string_view pattern) {
  const bool bold = pattern.find(":bold") != std::string_view::npos;
  return std::string(bold ? web::kBoldFontFile : web::kFontFile);
}

// "Family Name:bold" is the shipped file FamilyName-Bold.ttf (cmake/WebPages.cmake), when the page
// carries it; else nothing, and the face takes its next family or the default font.
std::string FontLibrary::MatchFamily(std::string_view pattern) {
  const std::string_view family = pattern.substr(0, pattern.find(':'));
  const bool bold = pattern.find(":bold") != std::string_view::npos;
  std::string file = std::string(web::kFontFolder) + "/";
  for (char c : family)
    if (c != ' ') file += c;
  file += bold ? "-Bold.ttf" : "-Regular.ttf";
  if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
    std::fclose(f);
    return file;
  }
  return "";
}

}  // namespace platform::ui
