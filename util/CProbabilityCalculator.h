#pragma once
// Draws a key with given chances: each key owns an interval of the 0..100 scale as wide as its
// percentage, laid end to end in the order added; a draw in [0, 100] picks the first interval
// that holds it (a value on a border goes to the earlier key) and -1 when none does.
#include <utility>
#include <vector>

class CProbabilityCalculator {
 public:
  class CNumberProbably {
   public:
    float ProbPercent = 0.0f;
    float PropSpaceStartPercent = 0.0f;
    float PropSpaceEndPercent = 0.0f;
  };

  // In the order added.
  std::vector<std::pair<int, CNumberProbably>> ProbabilityPercentages;

  // Adds each (key, percent) pair in order, then lays out the intervals. A key already present is
  // the caller's error (std::invalid_argument; the pairs before it stay). An interval ending past
  // 100 logs "PropSpaceEndPercent Overflow Error" and stays as computed.
  void Init(const std::vector<std::pair<int, float>>& prob_space);
  // A key drawn with the given chances from the shared generator, or -1.
  int GetRandomKey() const;
  // The key whose interval holds `percent`, or -1.
  int KeyAt(float percent) const;
};
