#pragma once
// The game's two typefaces, named by the interface's texts in their Font field:
//   "Display"  titles, banners and buttons: Comfortaa Bold (Debian's fonts-comfortaa), a round
//              geometric face with character, else Quicksand Bold
//   "Clean"    numbers and small captions: Quicksand Bold (fonts-quicksand), plain and round
// (Both are TrueType: the .otf faces of Debian's rounded fonts, Dosis and Cherry Bomb, have
// PostScript outlines, which stb_truetype does not draw well.)
// Both fall back, glyph by glyph, on the default font (DejaVu Sans), which holds every symbol
// the interface shows. scripts/setup.sh installs the packages.
void DefineGameFonts();
