#pragma once
// Quantises a signal into levels; a level, once taken, is held for at least its period whatever
// the samples do, and is then chosen again from the newest sample.
#include <cstddef>
#include <optional>
#include <vector>

#include "foundation/CClampEntry.h"

class CClamp {
 public:
  void AddLevel(int level, float min_val, float max_val, float clamp_duration_sec);
  // A sample in no level's range logs "Clamp Entry Not Found" and keeps the old level.
  void Update(float val);
  int GetNormalizedValue() const { return NormalizedValue; }
  float GetastValue() const { return LastValue; }

 private:
  std::vector<CClampEntry> Entries;  // in the order added
  // An index, not a pointer: adding a level may move the entries.
  std::optional<size_t> CurrClampEntry;
  int NormalizedValue = 0;
  float LastValue = 0.0f;
};
