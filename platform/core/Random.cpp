/*
 * Produces random numbers from a small 64-bit state and maps its 32-bit draws to integers, floats
 * and points. The Random functions share one file-local generator, so each draw shifts the
 * sequence later calls see, and Random::Seed restarts it.
 */
#include "platform/core/Random.h"

#include <utility>

namespace platform {

Pcg32::Pcg32(uint64_t seed, uint64_t stream) { Seed(seed, stream); }

void Pcg32::Seed(uint64_t seed, uint64_t stream) {
  state_ = 0;
  // The increment must be odd for the state to run through its full period, so the low bit is
  // forced to 1.
  inc_ = (stream << 1u) | 1u;
  Next();
  state_ += seed;
  Next();
}

uint32_t Pcg32::Next() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  // The mask keeps the left shift below 32 when rot is 0, as a full-width shift is undefined.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

uint32_t Pcg32::Below(uint32_t bound) {
  if (bound == 0) return 0;
  // Rejects the low remainder so every value is equally likely.
  uint32_t threshold = (0u - bound) % bound;
  for (;;) {
    // For bound 6 the threshold is 4: draws 0 to 3 are redrawn, and the 4294967292 left divide
    // evenly by 6.
    uint32_t r = Next();
    if (r >= threshold) return r % bound;
  }
}

namespace {
Pcg32 generator;
uint64_t current_seed = 0;
}  // namespace

void Random::Seed(uint64_t seed) {
  current_seed = seed;
  generator.Seed(seed);
}

uint64_t Random::CurrentSeed() { return current_seed; }

int Random::RangeInt(int min, int max_inclusive) {
  if (max_inclusive < min) std::swap(min, max_inclusive);
  // Widened first because the difference can overflow int. The full int range spans 2^32, too
  // large for Below, so a raw draw serves instead.
  auto span = static_cast<uint64_t>(static_cast<int64_t>(max_inclusive) - min) + 1;
  if (span > 0xFFFFFFFFull) return static_cast<int>(static_cast<int64_t>(min) + generator.Next());
  return static_cast<int>(static_cast<int64_t>(min) + generator.Below(static_cast<uint32_t>(span)));
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 steps: 0 and 1 are both reachable.
  return static_cast<float>(generator.Next() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max_inclusive) {
  float t = Value();
  float v = min + (max_inclusive - min) * t;
  // Rounding must not step outside the range.
  float lo = min < max_inclusive ? min : max_inclusive;
  float hi = min < max_inclusive ? max_inclusive : min;
  return v < lo ? lo : (v > hi ? hi : v);
}

glm::vec2 Random::InsideUnitCircle() {
  for (;;) {
    float x = Range(-1.0f, 1.0f);
    float y = Range(-1.0f, 1.0f);
    if (x * x + y * y <= 1.0f) return {x, y};
  }
}

Pcg32& Random::Generator() { return generator; }

}  // namespace platform
