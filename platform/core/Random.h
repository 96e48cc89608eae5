#pragma once
// The engine's one shared random generator: PCG32 (XSH RR) with our own mappings, so a seed gives
// the same draws on every platform and standard library.
#include <cstdint>

#include <glm/vec2.hpp>

namespace platform {

class Pcg32 {
 public:
  explicit Pcg32(uint64_t seed = 0x853c49e6748fea9bULL, uint64_t stream = 0xda3e39cb94b95bdbULL);
  void Seed(uint64_t seed, uint64_t stream = 0xda3e39cb94b95bdbULL);
  uint32_t Next();
  // Uniform in [0, bound), without modulo bias. bound 0 gives 0.
  uint32_t Below(uint32_t bound);

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

class Random {
 public:
  static void Seed(uint64_t seed);
  static uint64_t CurrentSeed();
  // Uniform integer in [min, max], both ends included; the ends are swapped when max < min.
  static int RangeInt(int min, int max_inclusive);
  // Uniform float in [min, max], both ends included.
  static float Range(float min, float max_inclusive);
  // Uniform in [0, 1], both ends included.
  static float Value();
  // Uniform point inside the unit circle (rejection sampling on the square).
  static glm::vec2 InsideUnitCircle();
  static Pcg32& Generator();
};

}  // namespace platform
