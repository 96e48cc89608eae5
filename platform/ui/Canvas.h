#pragma once
// A screen-space overlay: the root of a tree of widgets drawn over the 3D scene. Its rectangle
// covers the game's screen (platform::Input::Screen()), so a widget's world position is its
// position in screen pixels. A CanvasScaler on the same object scales the canvas for screens
// other than the one the layout was made for.
//
// Only a canvas with no canvas above it is drawn as a canvas; a Canvas component inside another
// canvas is a plain container. Canvases are drawn in SortingOrder (then in the order they were
// enabled), each one's widgets in hierarchy order: later siblings and children on top.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Input.h"

namespace platform::ui {

class RectTransform;

class Canvas final : public Component {
  DP_COMPONENT(Canvas)

  template <class V>
  void Visit(V& v) {
    v("SortingOrder", sorting_order_);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  int32_t SortingOrder() const { return sorting_order_; }
  void SetSortingOrder(int32_t order) { sorting_order_ = order; }
  // The scale from canvas units to screen pixels, as last applied.
  float ScaleFactor() const { return scale_factor_; }
  // No Canvas on any ancestor.
  bool IsRootCanvas() const;
  RectTransform& GetRectTransform() const;

  // Fits the canvas to a screen: centred, scaled by the scaler (1 without one), its rectangle the
  // screen divided by the scale. The frame's layout pass calls it; tests may too.
  void ApplyScreen(ScreenSize screen);

  // Enabled canvases of every world, in the order they were enabled.
  static const std::vector<Canvas*>& Enabled();
  uint64_t EnableSequence() const { return enable_sequence_; }

 private:
  int32_t sorting_order_ = 0;
  float scale_factor_ = 1.0f;
  uint64_t enable_sequence_ = 0;
};

}  // namespace platform::ui
