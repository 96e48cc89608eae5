#pragma once
// Children in a grid of CellSize cells, Spacing apart, filled from StartCorner along StartAxis.
// The column count is fixed (FixedColumnCount), follows from a fixed row count (FixedRowCount),
// or is as many as fit the width (Flexible). Every child is sized to the cell.
#include <glm/vec2.hpp>

#include "platform/ui/LayoutGroup.h"

namespace platform::ui {

enum class GridCorner : int32_t { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridConstraint : int32_t { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup final : public LayoutGroup {
  DP_COMPONENT(GridLayoutGroup)

  template <class V>
  void Visit(V& v) {
    VisitLayoutGroup(v);
    v("CellSize", cell_size_);
    v("Spacing", spacing_);
    v("StartCorner", start_corner_);
    v("StartAxis", start_axis_);
    v("Constraint", constraint_);
    v("ConstraintCount", constraint_count_);
  }

  glm::vec2 CellSize() const { return cell_size_; }
  void SetCellSize(glm::vec2 s) { cell_size_ = s; }
  glm::vec2 Spacing() const { return spacing_; }
  void SetSpacing(glm::vec2 s) { spacing_ = s; }
  GridCorner StartCorner() const { return start_corner_; }
  void SetStartCorner(GridCorner c) { start_corner_ = c; }
  Axis StartAxis() const { return start_axis_; }
  void SetStartAxis(Axis a) { start_axis_ = a; }
  GridConstraint Constraint() const { return constraint_; }
  void SetConstraint(GridConstraint c) { constraint_ = c; }
  // At least 1.
  int32_t ConstraintCount() const { return constraint_count_ < 1 ? 1 : constraint_count_; }
  void SetConstraintCount(int32_t n) { constraint_count_ = n; }

  void CalculateLayoutInput(Axis axis) override;
  void SetLayout(Axis axis) override;

 private:
  glm::vec2 cell_size_{100.0f, 100.0f};
  glm::vec2 spacing_{0.0f, 0.0f};
  GridCorner start_corner_ = GridCorner::UpperLeft;
  Axis start_axis_ = Axis::Horizontal;
  GridConstraint constraint_ = GridConstraint::Flexible;
  int32_t constraint_count_ = 2;
};

}  // namespace platform::ui
