#pragma once
// A cluster of similar colours: the colours added so far, how many, and their mean. The accurate
// colour of a picture is the mean of its largest cluster (CTextureUtil::GetAccurateColor).
#include <vector>

#include "foundation/Types.h"

class CColorGroup {
 public:
  Rgba AverageColor{0.0f};
  int Count = 0;

  CColorGroup() = default;
  explicit CColorGroup(Rgba color);

  // Appends `color`; Count and AverageColor follow at once.
  void AddColor(Rgba color);
  const std::vector<Rgba>& GetColors() const { return Colors; }

 private:
  std::vector<Rgba> Colors;
  // The sum of Colors, kept as they are added: the mean costs one multiplication instead of a
  // walk over every colour, which made clustering a whole picture quadratic.
  Rgba Sum{0.0f};
};
