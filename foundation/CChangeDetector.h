#pragma once
// Reports when a sampled value changes from the previous sample.
#include <cstdint>

template <class T>
class CChangeDetector {
 public:
  // The first sample only primes the count and is not stored, so the second sample is compared
  // with T's default value.
  bool Update(const T& val) {
    ++Count;
    if (Count == 1) return false;
    const bool changed = !(val == Value);
    Value = val;
    return changed;
  }

 private:
  T Value{};
  int64_t Count = 0;
};
