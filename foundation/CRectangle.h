#pragma once
// An axis-aligned rectangle on the ground plane: `Size.x` along world x, `Size.y` along world z.
#include "foundation/Types.h"

class CRectangle {
 public:
  CRectangle(const Vec3& center, const Vec2& size) : Center(center), Size(size) {}

  // Strict overlap in x and z; rectangles that only touch do not intersect, and y is ignored.
  bool IsIntersect(const CRectangle& rect_other) const;

  Vec3 Center;
  Vec2 Size;
};
