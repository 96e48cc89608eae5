// A browser has no fontconfig and no system fonts the page can read: the packed assets carry
// the fonts the desktop finds on a Debian machine, at fixed places, and the match names them.
#include <string>
#include <string_view>

#include "platform/ui/FontLibrary.h"
#include "platform/web/WebFiles.h"

namespace platform::ui {

std::string FontLibrary::Match(std::string_view pattern) {
  const bool bold = pattern.find(":bold") != std::string_view::npos;
  return std::string(bold ? web::kBoldFontFile : web::kFontFile);
}

}  // namespace platform::ui
