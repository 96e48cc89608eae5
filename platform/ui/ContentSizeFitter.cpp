/*
 * Sets one axis of its own rectangle to the measured min or preferred size; each axis takes its
 * own call, and an unconstrained one returns untouched.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/LayoutUtility.h"

namespace platform::ui {

void ContentSizeFitter::SetLayout(Axis axis) {
  FitMode mode = axis == Axis::Horizontal ? horizontal_ : vertical_;
  if (mode == FitMode::Unconstrained) return;
  RectTransform& rt = EnsureRectTransform(GetSceneObject());
  LayoutSizes s = GetLayoutSizes(rt, axis);
  rt.SetSizeWithCurrentAnchors(axis, mode == FitMode::MinSize ? s.min : s.preferred);
}

}  // namespace platform::ui
