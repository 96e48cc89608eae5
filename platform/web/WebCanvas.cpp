#if defined(__EMSCRIPTEN__)
#include "platform/web/WebCanvas.h"

#include <emscripten/html5.h>

#include <cmath>

namespace platform::web {

glm::ivec2 WebCanvas::PixelSize() {
  double w = 0, h = 0;
  if (emscripten_get_element_css_size("#canvas", &w, &h) != EMSCRIPTEN_RESULT_SUCCESS) return {0, 0};
  const double ratio = emscripten_get_device_pixel_ratio();
  return {static_cast<int>(std::lround(w * ratio)), static_cast<int>(std::lround(h * ratio))};
}

}  // namespace platform::web
#endif
