#pragma once
// What a widget asks of a layout along an axis: the largest of its nested layout group's totals
// and its graphics' own sizes (a text's preferred size, a sprite's), then a LayoutElement's values
// where set. Preferred is never below min.
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiGeometry.h"

namespace platform::ui {

LayoutSizes GetLayoutSizes(RectTransform& rect, Axis axis);
// True when a LayoutElement on the object says IgnoreLayout.
bool IgnoresLayout(const SceneObject& object);

}  // namespace platform::ui
