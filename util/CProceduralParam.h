#pragma once
// A parameter that grows with progress: n break values cut 0..100 % into n - 1 equal spans, and
// a percentage reads the span that holds it.
#include <string>
#include <vector>

#include "util/EParamSelectionPolicy.h"

class CProceduralParam {
 public:
  CProceduralParam() = delete;

  // RandomInSpan: a uniform integer from the smaller of the span's ends up to, not including,
  // the larger (the end itself when both are equal); MinSpanVal: the span's first value;
  // MaxSpanVal: its last. `percent` must lie in [0, 100) (MinSpanVal also takes 100, the last
  // value) and `val` must hold two values or more: otherwise std::out_of_range, the index error,
  // rather than a read outside `val`. Another policy is not implemented (std::logic_error).
  static int GetInt(float percent, const std::vector<int>& val, EParamSelectionPolicy policy);
  // The span given as text is not read: these give 0.
  static int GetInt(float percent, const std::string& span, EParamSelectionPolicy policy);
  static float GetFloat(float percent, const std::string& span, EParamSelectionPolicy policy);
};
