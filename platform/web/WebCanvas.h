#pragma once
// The page's canvas: its size as the page lays it out, in device pixels. The game's screen and
// window are made this size, so the picture is drawn at the resolution it is shown at.
#include <glm/vec2.hpp>

namespace platform::web {

class WebCanvas {
 public:
  // Of the canvas element "#canvas", in CSS pixels times the device pixel ratio; {0, 0} when the
  // page has no such element or it is not laid out.
  static glm::ivec2 PixelSize();
};

}  // namespace platform::web
