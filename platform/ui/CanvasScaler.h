#pragma once
// How a canvas scales with the screen. With ScaleWithScreenSize a layout made for the reference
// resolution keeps its proportions on other screens: the scale is taken from the width, the
// height, or a blend of both (MatchWidthOrHeight 0 = width, 1 = height, on a log scale), or the
// smaller (Expand) or larger (Shrink) of the two ratios.
#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Input.h"

namespace platform::ui {

enum class ScaleMode : int32_t { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode : int32_t { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler final : public Component {
  DP_COMPONENT(CanvasScaler)

  template <class V>
  void Visit(V& v) {
    v("UiScaleMode", mode_);
    v("ScaleFactor", scale_factor_);
    v("ReferenceResolution", reference_resolution_);
    v("ScreenMatchMode", match_mode_);
    v("MatchWidthOrHeight", match_);
  }

  ScaleMode Mode() const { return mode_; }
  void SetMode(ScaleMode m) { mode_ = m; }
  float ScaleFactor() const { return scale_factor_; }
  void SetScaleFactor(float s) { scale_factor_ = s; }
  glm::vec2 ReferenceResolution() const { return reference_resolution_; }
  void SetReferenceResolution(glm::vec2 r) { reference_resolution_ = r; }
  ScreenMatchMode MatchMode() const { return match_mode_; }
  void SetMatchMode(ScreenMatchMode m) { match_mode_ = m; }
  float MatchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float m) { match_ = m; }

  // The canvas scale for a screen. Bad settings (a non-positive size or factor) give 1 and are
  // reported once.
  float ComputeScale(ScreenSize screen);

 private:
  ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
  float scale_factor_ = 1.0f;
  glm::vec2 reference_resolution_{1080.0f, 1920.0f};
  ScreenMatchMode match_mode_ = ScreenMatchMode::MatchWidthOrHeight;
  float match_ = 0.0f;
  bool reported_ = false;
};

}  // namespace platform::ui
