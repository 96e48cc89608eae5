#include "util/CColorGroup.h"

CColorGroup::CColorGroup(Rgba color) : AverageColor(color), Count(1), Colors{color}, Sum(color) {}

void CColorGroup::AddColor(Rgba color) {
  Colors.push_back(color);
  Sum += color;
  Count = static_cast<int>(Colors.size());
  AverageColor = Sum * (1.0f / static_cast<float>(Count));
}
