#pragma once
// The range of subject keys a game declares its own keys in (as static integers of a class
// derived from this one).
#include "foundation/ISubjectKey.h"

class CSubjectKeys : public ISubjectKey {
 public:
  static constexpr int MaxSubjectCount = 128;

  int GetStartKey() const override { return 1; }
  int GetEndKey() const override { return MaxSubjectCount; }
};
