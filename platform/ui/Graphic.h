#pragma once
// The base of everything that draws in a canvas: a colour, whether presses land on it, and the
// state tint a selectable puts on it (multiplied with the colour when drawn, so clips and code
// that write the colour do not fight the pressed look). The canvas walk asks the graphic for its
// triangles only when it draws, so a run without a window never builds geometry.
#include "platform/core/Object.h"
#include "platform/ui/GraphicMesh.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiGeometry.h"

namespace platform::ui {


class Graphic : public UiElement {
 public:
  uint32_t UiRoles() const override { return kRoleGraphic; }
  // Makes sure the object has a RectTransform. Overrides call it.
  void Awake() override;

  Rgba Color() const { return color_; }
  void SetColor(Rgba c) { color_ = c; }
  // Whether presses can land on this graphic (and stop there).
  bool RaycastTarget() const { return raycast_target_; }
  void SetRaycastTarget(bool on) { raycast_target_ = on; }

  // The tint of a selectable's state, reached over `fade_seconds` of real time.
  void SetTint(Rgba target, float fade_seconds);
  Rgba CurrentTint() const;

  RectTransform& GetRectTransform() const;

  // Fills `mesh` (cleared by the caller) with this graphic's triangles in local units.
  virtual void Populate(GraphicMesh& mesh) = 0;
  // Layout sizes along an axis; false when the graphic has no size of its own to offer.
  virtual bool GetLayoutSizes(Axis axis, LayoutSizes& out) {
    (void)axis;
    (void)out;
    return false;
  }

 protected:
  template <class V>
  void VisitGraphic(V& v) {
    v("Color", color_);
    v("RaycastTarget", raycast_target_);
  }

  Rgba color_{1.0f, 1.0f, 1.0f, 1.0f};
  bool raycast_target_ = true;

 private:
  mutable Ref<RectTransform> rect_;
  Rgba tint_from_{1.0f};
  Rgba tint_to_{1.0f};
  float tint_start_ = 0.0f;
  float tint_duration_ = 0.0f;
};

}  // namespace platform::ui
