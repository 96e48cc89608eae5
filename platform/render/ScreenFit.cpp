#include "platform/render/ScreenFit.h"

#include <algorithm>
#include <cmath>

namespace platform {

PixelRect FitLetterbox(int dw, int dh, ScreenSize logical) {
  dw = std::max(1, dw);
  dh = std::max(1, dh);
  int lw = std::max(1, logical.width), lh = std::max(1, logical.height);
  // Example: 540 x 960 in 1920 x 1080 gives min(3.56, 1.125) = 1.125, so 608 x 1080 at x = 656.
  double scale = std::min(static_cast<double>(dw) / lw, static_cast<double>(dh) / lh);
  int w = std::clamp(static_cast<int>(std::lround(lw * scale)), 1, dw);
  int h = std::clamp(static_cast<int>(std::lround(lh * scale)), 1, dh);
  return PixelRect{(dw - w) / 2, (dh - h) / 2, w, h};
}

glm::ivec2 FitWindow(glm::ivec2 wanted, glm::ivec2 usable) {
  const int w = std::max(16, wanted.x), h = std::max(16, wanted.y);
  if (usable.x <= 0 || usable.y <= 0 || (w <= usable.x && h <= usable.y)) return {w, h};
  const double scale = std::min(static_cast<double>(usable.x) / w, static_cast<double>(usable.y) / h);
  return {std::max(16, static_cast<int>(std::floor(w * scale))), std::max(16, static_cast<int>(std::floor(h * scale)))};
}

glm::vec2 NormalizedWindowToScreen(glm::vec2 f, glm::ivec2 drawable, ScreenSize logical) {
  PixelRect r = FitLetterbox(drawable.x, drawable.y, logical);
  float px = f.x * static_cast<float>(drawable.x);
  float py_up = (1.0f - f.y) * static_cast<float>(drawable.y);  // device pixels from the bottom
  // Inverse of the fit: take off the bar, then scale from picture to logical pixels.
  return {(px - static_cast<float>(r.x)) / static_cast<float>(r.width) * static_cast<float>(logical.width),
          (py_up - static_cast<float>(r.y)) / static_cast<float>(r.height) * static_cast<float>(logical.height)};
}

glm::vec2 WindowToScreen(glm::vec2 p, glm::ivec2 window, glm::ivec2 drawable, ScreenSize logical) {
  // At least 1, so a window of size zero cannot divide by zero.
  glm::vec2 f(p.x / static_cast<float>(std::max(1, window.x)), p.y / static_cast<float>(std::max(1, window.y)));
  return NormalizedWindowToScreen(f, drawable, logical);
}

}  // namespace platform
