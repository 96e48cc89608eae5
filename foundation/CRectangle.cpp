/*
 * Tests overlap axis by axis: sizes 4 and 2 overlap while their centres are under 3 apart.
 */
#include "foundation/CRectangle.h"

#include <cmath>

bool CRectangle::IsIntersect(const CRectangle& rect_other) const {
  return std::abs(Center.x - rect_other.Center.x) < (Size.x + rect_other.Size.x) * 0.5f &&
         std::abs(Center.z - rect_other.Center.z) < (Size.y + rect_other.Size.y) * 0.5f;
}
