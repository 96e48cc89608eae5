/*
 * Computes the canvas scale from the settings and the screen, falling back to 1 when a setting is
 * unusable.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Text.h"

namespace platform::ui {

float CanvasScaler::ComputeScale(ScreenSize screen) {
  // The flag is shared by both checks and not cleared here, so after one report a later bad
  // setting also gives 1, but silently.
  auto bad = [&](const std::string& what) {
    if (!reported_)
      Log::DiagError("CanvasScaler on '" + GetSceneObject().Path() + "': " + what + "; the canvas is not scaled");
    reported_ = true;
    return 1.0f;
  };
  if (mode_ == ScaleMode::ConstantPixelSize) {
    if (!(scale_factor_ > 0.0f) || !std::isfinite(scale_factor_))
      return bad("ScaleFactor " + NumberText(scale_factor_) + " is not a positive number");
    return scale_factor_;
  }
  if (!(reference_resolution_.x > 0.0f) || !(reference_resolution_.y > 0.0f) ||
      !std::isfinite(reference_resolution_.x) || !std::isfinite(reference_resolution_.y))
    return bad("ReferenceResolution " + VectorText(reference_resolution_) + " is not a positive size");
  // An empty screen is not a settings error, so it gives 1 without a report and keeps zero out of
  // the logarithms below.
  if (screen.width <= 0 || screen.height <= 0) return 1.0f;
  float rw = static_cast<float>(screen.width) / reference_resolution_.x;
  float rh = static_cast<float>(screen.height) / reference_resolution_.y;
  switch (match_mode_) {
    case ScreenMatchMode::Expand:
      return std::min(rw, rh);
    case ScreenMatchMode::Shrink:
      return std::max(rw, rh);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
      float m = std::clamp(match_, 0.0f, 1.0f);
      // Blending logarithms treats doubling and halving as equal and opposite: ratios 2 and 0.5 at
      // m = 0.5 give 1, where a plain average would give 1.25.
      return std::exp2((1.0f - m) * std::log2(rw) + m * std::log2(rh));
    }
  }
}

}  // namespace platform::ui
