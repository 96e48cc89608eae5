// The accurate colour of a picture (the mean of its largest cluster of similar colours) against the
// picture's size: a picture of one colour is the case where every pixel joins one cluster, so the
// cost per added colour decides the whole. Google Benchmark fits the growth (BigO below: N is the
// number of pixels); it should come out linear.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/render/Texture.h"
#include "util/CTextureUtil.h"

namespace {

std::vector<Rgba> Face(int side, bool patterned) {
  std::vector<Rgba> pixels(static_cast<size_t>(side) * static_cast<size_t>(side));
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const float u = (x + 0.5f) / side * 2 - 1, v = (y + 0.5f) / side * 2 - 1;
      const float r = std::hypot(u, v);
      Rgba c{0.18f, 0.5f, 0.93f, 1.0f};
      if (r > 1.0f) c = {0, 0, 0, 0};
      else if (patterned && r < 0.6f) c = {0.81f, 0.89f, 1.0f, 1.0f};
      pixels[static_cast<size_t>(y * side + x)] = c;
    }
  return pixels;
}

void AccurateColor(benchmark::State& state, bool patterned) {
  const int side = static_cast<int>(state.range(0));
  const std::vector<Rgba> pixels = Face(side, patterned);
  for (auto _ : state) benchmark::DoNotOptimize(CTextureUtil::GetAccurateColor(pixels, 0.1f, 0.1f));
  state.SetComplexityN(static_cast<int64_t>(pixels.size()));
}

void BM_AccurateColorOneColour(benchmark::State& state) { AccurateColor(state, false); }
void BM_AccurateColorTwoTone(benchmark::State& state) { AccurateColor(state, true); }

BENCHMARK(BM_AccurateColorOneColour)->RangeMultiplier(2)->Range(32, 256)->Complexity();
BENCHMARK(BM_AccurateColorTwoTone)->RangeMultiplier(2)->Range(32, 256)->Complexity();

}  // namespace

BENCHMARK_MAIN();
