/*
 * Lays out children in sequence along one axis and aligns or stretches them on the other.
 * CalculateLayoutInput gathers the children's sizes into totals_, and SetLayout turns the group's
 * current size into a place for each child, through PlaceChild when the group controls that axis
 * and MoveChild when it doesn't. Both read ChildSizes, so measuring and placing work from the same
 * numbers.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include <glm/common.hpp>

#include "platform/ui/LayoutUtility.h"

namespace platform::ui {

LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis) const {
  LayoutSizes s;
  // An uncontrolled child reports its present size as both min and preferred, so a lack of room
  // never shrinks its slot.
  if (!control_[axis]) {
    float size = child.Size()[axis];
    s = {size, size, 0.0f};
  } else {
    s = GetLayoutSizes(child, static_cast<Axis>(axis));
  }
  // A floor, not an override: a child asking for 3 keeps 3, one asking for 0 gets 1.
  if (expand_[axis]) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(Axis ax) {
  const int axis = static_cast<int>(ax);
  const auto& kids = CollectChildren();
  const float pad = static_cast<float>(axis == 0 ? padding_.Horizontal() : padding_.Vertical());
  const bool across = vertical_ != (axis == 1);  // this axis runs across the row
  LayoutSizes total{pad, pad, 0.0f};
  for (RectTransform* c : kids) {
    LayoutSizes s = ChildSizes(*c, axis);
    if (across) {
      total.min = std::max(s.min + pad, total.min);
      total.preferred = std::max(s.preferred + pad, total.preferred);
      total.flexible = std::max(s.flexible, total.flexible);
    } else {
      total.min += s.min + spacing_;
      total.preferred += s.preferred + spacing_;
      total.flexible += s.flexible;
    }
  }
  // Each child added one spacing, but three children have only two gaps. An empty group stays at
  // its bare padding.
  if (!across && !kids.empty()) {
    total.min -= spacing_;
    total.preferred -= spacing_;
  }
  total.preferred = std::max(total.min, total.preferred);
  totals_[axis] = total;
}

void HorizontalOrVerticalLayoutGroup::SetLayout(Axis ax) {
  const int axis = static_cast<int>(ax);
  const auto& kids = CollectChildren();
  const RectTransform* own = GetSceneObject().GetComponent<RectTransform>();
  if (own == nullptr || kids.empty()) return;
  const float size = own->Size()[axis];
  const float pad = static_cast<float>(axis == 0 ? padding_.Horizontal() : padding_.Vertical());
  const bool across = vertical_ != (axis == 1);
  const float align = AnchorFractionFromTop(child_alignment_)[axis];
  const size_t n = kids.size();
  auto child_at = [&](size_t i) -> RectTransform& { return *kids[reverse_ ? n - 1 - i : i]; };

  if (across) {
    const float inner = size - pad;
    for (size_t i = 0; i < n; ++i) {
      RectTransform& c = child_at(i);
      LayoutSizes s = ChildSizes(c, axis);
      // With size 100, padding 20, min 10 and preferred 50, a flexible child gets 80 and an
      // inflexible one 50.
      float required = std::clamp(inner, s.min, s.flexible > 0.0f ? size : s.preferred);
      float start = StartOffset(ax, required);
      if (control_[axis]) {
        PlaceChild(c, ax, start, required);
      } else {
        float offset = (required - c.Size()[axis]) * align;
        MoveChild(c, ax, start + offset);
      }
    }
    return;
  }

  // Along the row. The totals again: the pass may run on its own.
  CalculateLayoutInput(ax);
  // The call above refilled the vector behind kids, while n dates from before it, so measuring
  // must not change which children take part.
  const LayoutSizes total = totals_[axis];
  float pos = static_cast<float>(axis == 0 ? padding_.Left : padding_.Top);
  float per_flexible = 0.0f;
  const float surplus = size - total.preferred;
  if (surplus > 0.0f) {
    // With nobody to take the surplus, the row moves as a block. StartOffset adds the padding
    // itself, hence the subtraction.
    if (total.flexible == 0.0f)
      pos = StartOffset(ax, total.preferred - pad);
    else
      per_flexible = surplus / total.flexible;
  }
  float min_to_preferred = 0.0f;
  // Equal totals would divide by zero. With min 100, preferred 200 and size 150 the factor is 0.5,
  // so each child sits halfway between its own two sizes.
  if (total.min != total.preferred)
    min_to_preferred = std::clamp((size - total.min) / (total.preferred - total.min), 0.0f, 1.0f);
  for (size_t i = 0; i < n; ++i) {
    RectTransform& c = child_at(i);
    LayoutSizes s = ChildSizes(c, axis);
    float child_size = glm::mix(s.min, s.preferred, min_to_preferred) + s.flexible * per_flexible;
    if (control_[axis]) {
      PlaceChild(c, ax, pos, child_size);
    } else {
      float offset = (child_size - c.Size()[axis]) * align;
      MoveChild(c, ax, pos + offset);
    }
    pos += child_size + spacing_;
  }
}

}  // namespace platform::ui
