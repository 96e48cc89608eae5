#include "util/CProceduralParam.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/Log.h"
#include "util/CSceneUtil.h"

int CProceduralParam::GetInt(float percent, const std::vector<int>& val, EParamSelectionPolicy policy) {
  const size_t n = val.size();
  if (n < 2)
    throw std::out_of_range("CProceduralParam.GetInt: " + std::to_string(n) + " break values; at least 2 are needed");
  const bool last_allowed = policy == EParamSelectionPolicy::MinSpanVal && percent == 100.0f;
  if (!(percent >= 0.0f && (percent < 100.0f || last_allowed)))
    throw std::out_of_range("CProceduralParam.GetInt: percent " + platform::NumberText(percent) +
                            " is outside [0, 100)");
  const float p = percent * static_cast<float>(n - 1) / 100.0f;
  // The span's first index; only MinSpanVal at 100 % may stand on the last value.
  const size_t k = std::min(static_cast<size_t>(std::floor(p)), last_allowed ? n - 1 : n - 2);
  switch (policy) {
    case EParamSelectionPolicy::RandomInSpan: {
      const int lo = std::min(val[k], val[k + 1]), hi = std::max(val[k], val[k + 1]);
      return lo == hi ? lo : CSceneUtil::GetRandomRange(lo, hi - 1);
    }
    case EParamSelectionPolicy::MinSpanVal:
      return val[k];
    case EParamSelectionPolicy::MaxSpanVal:
      return val[k + 1];
  }
  throw std::logic_error("CProceduralParam: EParamSelectionPolicy " + std::to_string(static_cast<int>(policy)) +
                         " is not implemented");
}

int CProceduralParam::GetInt(float, const std::string&, EParamSelectionPolicy) { return 0; }

float CProceduralParam::GetFloat(float, const std::string&, EParamSelectionPolicy) { return 0.0f; }
