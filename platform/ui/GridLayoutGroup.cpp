/*
 * Arranges children in equal cells, taking column and row counts from a fixed constraint or from
 * the available space. CalculateLayoutInput reports the sizes the grid wants, and SetLayout then
 * positions the children. The order of axes matters: with a flexible constraint the height depends
 * on how many columns fit the current width, so the width must be settled before the vertical
 * calls.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {
namespace {
// Rounds up, so 7 children in 3 columns need 3 rows; a divisor of zero or less gives 0.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }
}  // namespace

void GridLayoutGroup::CalculateLayoutInput(Axis axis) {
  const int n = static_cast<int>(CollectChildren().size());
  const int count = ConstraintCount();
  if (axis == Axis::Horizontal) {
    int min_cols, pref_cols;
    if (constraint_ == GridConstraint::FixedColumnCount) {
      min_cols = pref_cols = count;
    } else if (constraint_ == GridConstraint::FixedRowCount) {
      min_cols = pref_cols = CeilDiv(n, count);
    } else {
      // A flexible grid can shrink to one column but prefers a near-square shape: 7 children ask
      // for 3 columns.
      min_cols = 1;
      pref_cols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    auto width = [&](int cols) {
      return static_cast<float>(padding_.Horizontal()) + cell_size_.x * static_cast<float>(cols) +
             spacing_.x * static_cast<float>(std::max(cols - 1, 0));
    };
    // With no children the preferred count is 0 columns, so the maximum keeps the preferred width
    // from falling below the minimum.
    totals_[0] = {width(min_cols), std::max(width(min_cols), width(pref_cols)), 0.0f};
    return;
  }
  int cols;
  if (constraint_ == GridConstraint::FixedColumnCount) {
    cols = count;
  } else if (constraint_ == GridConstraint::FixedRowCount) {
    cols = CeilDiv(n, count);
  } else {
    const RectTransform* own = GetSceneObject().GetComponent<RectTransform>();
    float w = own ? own->Size().x : 0.0f;
    // One extra gap is added because the last cell has none after it: a width of 320 without
    // padding, cells of 100 and gaps of 10 give 330 / 110 = 3 columns. The 0.001 stops float
    // rounding from losing a column that fits exactly.
    float room = w - static_cast<float>(padding_.Horizontal()) + spacing_.x + 0.001f;
    cols = std::max(1, static_cast<int>(std::floor(room / (cell_size_.x + spacing_.x))));
  }
  int rows = CeilDiv(n, std::max(cols, 1));
  float h = static_cast<float>(padding_.Vertical()) + cell_size_.y * static_cast<float>(rows) +
            spacing_.y * static_cast<float>(std::max(rows - 1, 0));
  totals_[1] = {h, h, 0.0f};
}

void GridLayoutGroup::SetLayout(Axis axis) {
  // Cells are sized and placed in one go, once widths are known.
  if (axis != Axis::Vertical) return;
  const auto& kids = CollectChildren();
  const RectTransform* own = GetSceneObject().GetComponent<RectTransform>();
  const int n = static_cast<int>(kids.size());
  if (own == nullptr || n == 0) return;
  const glm::vec2 size = own->Size();
  const int count = ConstraintCount();
  int x, y;
  if (constraint_ == GridConstraint::FixedColumnCount) {
    x = count;
    y = CeilDiv(n, x);
  } else if (constraint_ == GridConstraint::FixedRowCount) {
    y = count;
    x = CeilDiv(n, y);
  } else {
    auto fit = [](float avail, float cell, float gap) {
      return std::max(1, static_cast<int>(std::floor((avail + gap + 0.001f) / (cell + gap))));
    };
    x = fit(size.x - static_cast<float>(padding_.Horizontal()), cell_size_.x, spacing_.x);
    y = fit(size.y - static_cast<float>(padding_.Vertical()), cell_size_.y, spacing_.y);
  }
  // Odd corner values mirror the columns, and values 2 and 3 mirror the rows.
  const int corner_x = static_cast<int>(start_corner_) % 2, corner_y = static_cast<int>(start_corner_) / 2;
  int per_main, actual_x, actual_y;
  if (start_axis_ == Axis::Horizontal) {
    per_main = x;
    // Limits the block to cells in use, so 2 children with room for 5 columns are aligned as 2
    // columns. The early return for no children keeps the upper bound at 1 or more, as std::clamp
    // requires.
    actual_x = std::clamp(x, 1, n);
    actual_y = std::clamp(y, 1, CeilDiv(n, per_main));
  } else {
    per_main = y;
    actual_y = std::clamp(y, 1, n);
    actual_x = std::clamp(x, 1, CeilDiv(n, per_main));
  }
  glm::vec2 required(static_cast<float>(actual_x) * cell_size_.x + static_cast<float>(actual_x - 1) * spacing_.x,
                     static_cast<float>(actual_y) * cell_size_.y + static_cast<float>(actual_y - 1) * spacing_.y);
  glm::vec2 start(StartOffset(Axis::Horizontal, required.x), StartOffset(Axis::Vertical, required.y));
  for (int i = 0; i < n; ++i) {
    int px, py;
    if (start_axis_ == Axis::Horizontal) {
      // With 3 per line, child 5 lands in column 2, row 1 here, and in column 1, row 2 when
      // filling vertically.
      px = i % per_main;
      py = i / per_main;
    } else {
      px = i / per_main;
      py = i % per_main;
    }
    // Mirroring counts from the far edge of the used block: with 3 columns, column 0 becomes 2.
    if (corner_x == 1) px = actual_x - 1 - px;
    if (corner_y == 1) py = actual_y - 1 - py;
    RectTransform& kid = *kids[static_cast<size_t>(i)];
    PlaceChild(kid, Axis::Horizontal, start.x + (cell_size_.x + spacing_.x) * static_cast<float>(px), cell_size_.x);
    PlaceChild(kid, Axis::Vertical, start.y + (cell_size_.y + spacing_.y) * static_cast<float>(py), cell_size_.y);
  }
}

}  // namespace platform::ui
