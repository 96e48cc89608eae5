/*
 * Shared helpers for layout groups: picking the children that take part, and converting offsets
 * from the left or top edge into the local positions RectTransform takes. Derived groups collect
 * first, ask StartOffset where a block begins, then call PlaceChild or MoveChild.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/LayoutUtility.h"

namespace platform::ui {

const std::vector<RectTransform*>& LayoutGroup::CollectChildren() {
  children_.clear();
  for (SceneObject* c : GetSceneObject().Children()) {
    if (!c->ActiveSelf()) continue;
    RectTransform* rt = c->GetComponent<RectTransform>();
    if (rt == nullptr || IgnoresLayout(*c)) continue;
    children_.push_back(rt);
  }
  return children_;
}

float LayoutGroup::StartOffset(Axis axis, float required) const {
  const int i = static_cast<int>(axis);
  const RectTransform* own = GetSceneObject().GetComponent<RectTransform>();
  float available = own ? own->Size()[i] : 0.0f;
  float pad = static_cast<float>(i == 0 ? padding_.Horizontal() : padding_.Vertical());
  // With width 200, padding 10 on each side and required 100, the surplus is 80; a fraction of 0.5
  // starts the block at 10 + 40 = 50.
  float surplus = available - (required + pad);
  float frac = AnchorFractionFromTop(child_alignment_)[i];
  return static_cast<float>(i == 0 ? padding_.Left : padding_.Top) + surplus * frac;
}

void LayoutGroup::PlaceChild(RectTransform& child, Axis axis, float pos, float size) const {
  const RectTransform* own = GetSceneObject().GetComponent<RectTransform>();
  if (own == nullptr) return;
  Rect r = own->GetRect();
  // Local y grows upward while pos counts down from the top: for y 0, height 100, pos 10 and size
  // 20, the lower edge is 70.
  float min_edge = axis == Axis::Horizontal ? r.x + pos : r.y + r.height - pos - size;
  child.PlaceAlongAxis(axis, min_edge, size);
}

void LayoutGroup::MoveChild(RectTransform& child, Axis axis, float pos) const {
  const int i = static_cast<int>(axis);
  float size = child.Size()[i];
  const RectTransform* own = GetSceneObject().GetComponent<RectTransform>();
  if (own == nullptr) return;
  Rect r = own->GetRect();
  float min_edge = axis == Axis::Horizontal ? r.x + pos : r.y + r.height - pos - size;
  // The position set is the pivot's, so the pivot's share of the unchanged size is added to the
  // lower edge.
  child.SetLocalAlongAxis(axis, min_edge + child.Pivot()[i] * size);
}

}  // namespace platform::ui
