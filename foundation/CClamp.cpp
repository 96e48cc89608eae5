/*
 * Turns a stream of samples into held levels; ranges are scanned in the order they were added, so
 * where two overlap the earlier one wins.
 */
#include "foundation/CClamp.h"

#include "platform/core/Log.h"

void CClamp::AddLevel(int level, float min_val, float max_val, float clamp_duration_sec) {
  CClampEntry entry;
  entry.MinVal = min_val;
  entry.MaxVal = max_val;
  entry.ClampPeriodSec = clamp_duration_sec;
  entry.Level = level;
  Entries.push_back(entry);
}

void CClamp::Update(float val) {
  LastValue = val;
  if (!CurrClampEntry || Entries[*CurrClampEntry].Timer.Tock() >= Entries[*CurrClampEntry].ClampPeriodSec) {
    // Cleared before the scan, so after a sample that fits no range the next call scans again at
    // once.
    CurrClampEntry.reset();
    for (size_t i = 0; i < Entries.size(); ++i) {
      if (Entries[i].MinVal <= val && val < Entries[i].MaxVal) {
        CurrClampEntry = i;
        break;
      }
    }
    if (!CurrClampEntry) {
      platform::Log::Error("Clamp Entry Not Found");
      return;
    }
    Entries[*CurrClampEntry].Timer.Tick();
  }
  NormalizedValue = Entries[*CurrClampEntry].Level;
}
