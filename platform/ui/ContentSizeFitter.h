#pragma once
// Sizes its own rectangle along each axis to the min or preferred size of what it holds (a layout
// group's totals, a text's preferred size), keeping its pivot where it is; Unconstrained leaves
// that axis alone.
#include "platform/ui/UiElement.h"
#include "platform/ui/UiGeometry.h"

namespace platform::ui {

enum class FitMode : int32_t { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter final : public UiElement {
  DP_COMPONENT(ContentSizeFitter)

  template <class V>
  void Visit(V& v) {
    v("HorizontalFit", horizontal_);
    v("VerticalFit", vertical_);
  }
  uint32_t UiRoles() const override { return kRoleSizeFitter; }

  FitMode HorizontalFit() const { return horizontal_; }
  void SetHorizontalFit(FitMode m) { horizontal_ = m; }
  FitMode VerticalFit() const { return vertical_; }
  void SetVerticalFit(FitMode m) { vertical_ = m; }

  void SetLayout(Axis axis);

 private:
  FitMode horizontal_ = FitMode::Unconstrained;
  FitMode vertical_ = FitMode::Unconstrained;
};

}  // namespace platform::ui
