#pragma once
// The base of layout groups: they place and size their active children (those without
// IgnoreLayout) inside their rectangle less the padding, once per frame before drawing, in two
// passes per axis: sizes are summed bottom-up (a group's own min / preferred / flexible size
// comes from its children), then set top-down. Width is done before height, so a wrapped text's
// height follows the width it was given.
#include <vector>

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiGeometry.h"

namespace platform::ui {

class LayoutGroup : public UiElement {
 public:
  uint32_t UiRoles() const override { return kRoleLayoutGroup; }

  RectOffset& Padding() { return padding_; }
  void SetPadding(RectOffset p) { padding_ = p; }
  TextAnchor ChildAlignment() const { return child_alignment_; }
  void SetChildAlignment(TextAnchor a) { child_alignment_ = a; }

  // The group's own sizes along an axis, as its parent's layout sees them.
  LayoutSizes TotalSizes(Axis axis) const { return totals_[static_cast<int>(axis)]; }

  // The two passes (the frame's layout runs them; tests may too).
  virtual void CalculateLayoutInput(Axis axis) = 0;
  virtual void SetLayout(Axis axis) = 0;

 protected:
  template <class V>
  void VisitLayoutGroup(V& v) {
    v("Padding", padding_);
    v("ChildAlignment", child_alignment_);
  }
  // The children taking part, in child order (refilled by each call).
  const std::vector<RectTransform*>& CollectChildren();
  // Where a block of `required` size (padding not included) starts along an axis, measured from
  // the left or the top edge, by the alignment.
  float StartOffset(Axis axis, float required) const;
  // Places a child along an axis: `pos` from the left (x) or top (y) edge of this rectangle.
  void PlaceChild(RectTransform& child, Axis axis, float pos, float size) const;
  void MoveChild(RectTransform& child, Axis axis, float pos) const;

  RectOffset padding_;
  TextAnchor child_alignment_ = TextAnchor::UpperLeft;
  LayoutSizes totals_[2];
  std::vector<RectTransform*> children_;
};

}  // namespace platform::ui
