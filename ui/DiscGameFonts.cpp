#include "ui/DiscGameFonts.h"

#include "platform/ui/FontLibrary.h"

void DefineGameFonts() {
  using platform::ui::FontLibrary;
  FontLibrary::DefineFace("Display", {"Comfortaa:bold", "Quicksand:bold"});
  FontLibrary::DefineFace("Clean", {"Quicksand:bold", "Comfortaa:bold"});
}
