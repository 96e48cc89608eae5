#pragma once
// Children in a row (horizontal) or a column (vertical), Spacing apart. Along each axis the group
// either controls the children's size (ChildControlWidth / Height: each child gets its min to
// preferred size as room allows, plus a share of what is left by its flexible size) or keeps the
// size they have. ChildForceExpand counts every child as flexible, so children spread over the
// whole rectangle. Across the row, controlled children fill the height (or up to their preferred
// size when not flexible); the alignment places what does not fill.
#include "platform/ui/LayoutGroup.h"

namespace platform::ui {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float Spacing() const { return spacing_; }
  void SetSpacing(float s) { spacing_ = s; }
  bool ChildControlWidth() const { return control_[0]; }
  void SetChildControlWidth(bool on) { control_[0] = on; }
  bool ChildControlHeight() const { return control_[1]; }
  void SetChildControlHeight(bool on) { control_[1] = on; }
  bool ChildForceExpandWidth() const { return expand_[0]; }
  void SetChildForceExpandWidth(bool on) { expand_[0] = on; }
  bool ChildForceExpandHeight() const { return expand_[1]; }
  void SetChildForceExpandHeight(bool on) { expand_[1] = on; }
  bool ReverseArrangement() const { return reverse_; }
  void SetReverseArrangement(bool on) { reverse_ = on; }
  bool IsVertical() const { return vertical_; }

  void CalculateLayoutInput(Axis axis) override;
  void SetLayout(Axis axis) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
  template <class V>
  void VisitHv(V& v) {
    VisitLayoutGroup(v);
    v("Spacing", spacing_);
    v("ChildControlWidth", control_[0]);
    v("ChildControlHeight", control_[1]);
    v("ChildForceExpandWidth", expand_[0]);
    v("ChildForceExpandHeight", expand_[1]);
    v("ReverseArrangement", reverse_);
  }

 private:
  LayoutSizes ChildSizes(RectTransform& child, int axis) const;
  bool vertical_;
  float spacing_ = 0.0f;
  bool control_[2] = {true, true};
  bool expand_[2] = {true, true};
  bool reverse_ = false;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  DP_COMPONENT(HorizontalLayoutGroup)
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
  template <class V>
  void Visit(V& v) {
    VisitHv(v);
  }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  DP_COMPONENT(VerticalLayoutGroup)
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
  template <class V>
  void Visit(V& v) {
    VisitHv(v);
  }
};

}  // namespace platform::ui
