#pragma once
// A race bar as a game drives it: one normalised position per racer, the player's first
// (0 the start of the bar, 1 its end).
#include <span>
#include <vector>

class IProgressBarController {
 public:
  virtual ~IProgressBarController() = default;
  virtual void SetRacerPositions(std::span<const float> normalized_positions) = 0;
  virtual void SetRacerPositions(const std::vector<float>& normalized_positions) = 0;
};
