#include "util/CProbabilityCalculator.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/core/Log.h"
#include "util/CSceneUtil.h"

void CProbabilityCalculator::Init(const std::vector<std::pair<int, float>>& prob_space) {
  for (const auto& [key, percent] : prob_space) {
    if (std::any_of(ProbabilityPercentages.begin(), ProbabilityPercentages.end(),
                    [key = key](const auto& e) { return e.first == key; }))
      throw std::invalid_argument("CProbabilityCalculator: key " + std::to_string(key) + " is already present");
    CNumberProbably p;
    p.ProbPercent = percent;
    ProbabilityPercentages.emplace_back(key, p);
  }
  float s = 0.0f;
  for (auto& [key, p] : ProbabilityPercentages) {
    p.PropSpaceStartPercent = s;
    s += p.ProbPercent;
    p.PropSpaceEndPercent = s;
    if (s > 100.0f) platform::Log::Error("PropSpaceEndPercent Overflow Error");
  }
}

int CProbabilityCalculator::KeyAt(float percent) const {
  for (const auto& [key, p] : ProbabilityPercentages)
    if (p.PropSpaceStartPercent <= percent && percent <= p.PropSpaceEndPercent) return key;
  return -1;
}

int CProbabilityCalculator::GetRandomKey() const { return KeyAt(CSceneUtil::GetRandomRange(0.0f, 100.0f)); }
