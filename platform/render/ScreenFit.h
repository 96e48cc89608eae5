#pragma once
// Fitting the game's logical screen into a window. The logical screen (Input::Screen()) keeps its
// aspect: it is scaled to the largest size that fits the window's drawable area and centred, with
// bars on the two sides that are left over (letterboxing). Everything the game sees (pointer
// positions, world<->screen conversions) is in logical pixels; only the renderer sees device pixels.
#include <glm/vec2.hpp>

#include "platform/core/Input.h"

namespace platform {

// A rectangle of drawable (device) pixels, origin bottom-left as OpenGL counts.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PixelRect&) const = default;
};

// Where the logical screen lands in a drawable area of that size. Never empty: at least 1 x 1.
PixelRect FitLetterbox(int drawable_width, int drawable_height, ScreenSize logical);

// The size a window opens at to draw `wanted` (the size the player asked for): as it is when it
// fits in `usable` (the display's usable area; zero or negative: no limit, as offscreen), else
// scaled down to the largest size that fits, keeping its shape. Never below 16 x 16.
glm::ivec2 FitWindow(glm::ivec2 wanted, glm::ivec2 usable);

// A window position (window units, origin top-left, as SDL reports the mouse) in logical screen
// pixels (origin bottom-left). `window` is the window's size in the same units as the position and
// `drawable` its size in device pixels (they differ on high-DPI displays). Points in the bars map
// outside 0..width / 0..height; they are not clamped, so a drag that leaves the picture stays
// continuous.
glm::vec2 WindowToScreen(glm::vec2 window_position, glm::ivec2 window, glm::ivec2 drawable, ScreenSize logical);
// A touch position as fractions of the window (origin top-left) in logical screen pixels.
glm::vec2 NormalizedWindowToScreen(glm::vec2 fraction, glm::ivec2 drawable, ScreenSize logical);

}  // namespace platform
