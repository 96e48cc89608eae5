#pragma once
// Overrides what a widget asks of the layout group it is in: a value of -1 leaves that size to
// the widget's graphics (a text's preferred size, a sprite's size) or nested layout group.
// IgnoreLayout takes the widget out of its parent's layout altogether.
#include "platform/ui/UiElement.h"

namespace platform::ui {

class LayoutElement final : public UiElement {
  DP_COMPONENT(LayoutElement)

  template <class V>
  void Visit(V& v) {
    v("IgnoreLayout", ignore_layout_);
    v("MinWidth", min_width_);
    v("MinHeight", min_height_);
    v("PreferredWidth", preferred_width_);
    v("PreferredHeight", preferred_height_);
    v("FlexibleWidth", flexible_width_);
    v("FlexibleHeight", flexible_height_);
  }
  uint32_t UiRoles() const override { return kRoleLayoutElement; }

  bool IgnoreLayout() const { return ignore_layout_; }
  void SetIgnoreLayout(bool on) { ignore_layout_ = on; }
  float MinWidth() const { return min_width_; }
  void SetMinWidth(float v) { min_width_ = v; }
  float MinHeight() const { return min_height_; }
  void SetMinHeight(float v) { min_height_ = v; }
  float PreferredWidth() const { return preferred_width_; }
  void SetPreferredWidth(float v) { preferred_width_ = v; }
  float PreferredHeight() const { return preferred_height_; }
  void SetPreferredHeight(float v) { preferred_height_ = v; }
  float FlexibleWidth() const { return flexible_width_; }
  void SetFlexibleWidth(float v) { flexible_width_ = v; }
  float FlexibleHeight() const { return flexible_height_; }
  void SetFlexibleHeight(float v) { flexible_height_ = v; }

 private:
  bool ignore_layout_ = false;
  float min_width_ = -1.0f;
  float min_height_ = -1.0f;
  float preferred_width_ = -1.0f;
  float preferred_height_ = -1.0f;
  float flexible_width_ = -1.0f;
  float flexible_height_ = -1.0f;
};

}  // namespace platform::ui
