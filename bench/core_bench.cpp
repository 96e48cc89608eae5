// The engine's frame cost against a hand-written loop doing the same work, and the heap
// allocations of a steady-state frame. Prints the ratio and the allocation count at the end.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include "tests/support/CountingNew.h"

namespace {
using namespace platform;

// Shared by Populate and the item counts, so both timed loops report their rate for the same
// number of objects.
constexpr int kObjects = 2000;

struct Partner final : Component {
  DP_COMPONENT(Partner)
  float speed = 1.0f;
};

// Turns its object a little each frame by its sibling's speed.
inline void Turn(Transform& t, const Partner& p) { t.Rotate(glm::vec3(0, 1, 0), 0.5f * p.speed, Space::World); }

struct Spinner : Component {
  DP_COMPONENT(Spinner)
  void Update() override {
    // The sibling is looked up again on each update; BM_HandLoop does this once beforehand, so the
    // ratio includes the cost of the lookup as well as of the engine's dispatch.
    if (const Partner* p = GetSceneObject().GetComponent<Partner>()) Turn(GetTransform(), *p);
  }
};

struct Ticker : Component {
  DP_COMPONENT(Ticker)
  int ticks = 0;
  // Never returns by itself: the endless loop keeps the routine waiting and resuming for as long
  // as the world steps it.
  Routine Loop(float period) {
    for (;;) {
      ++ticks;
      co_await WaitSeconds{period};
    }
  }
  Routine Frames() {
    for (;;) {
      ++ticks;
      co_await NextFrame{};
    }
  }
};

void Populate(World& world) {
  for (int i = 0; i < kObjects; ++i) {
    SceneObject& o = world.CreateObject("o" + std::to_string(i));
    o.AddComponent<Spinner>();
    // Speeds cycle through seven values from 1.0 to 1.6; object 13 gets 13 % 7 = 6, so 1.6, and
    // turns by 0.8 a frame.
    o.AddComponent<Partner>().speed = 1.0f + static_cast<float>(i % 7) * 0.1f;
  }
}

void BM_WorldFrame(benchmark::State& state) {
  World world;
  Populate(world);
  // Two frames run untimed, so first-frame work stays out of the measurement.
  world.Run(2);
  for (auto _ : state) world.Step();
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_WorldFrame);

void BM_HandLoop(benchmark::State& state) {
  World world;
  Populate(world);
  world.Run(2);
  struct Pair {
    Transform* t;
    const Partner* p;
  };
  std::vector<Pair> pairs;
  // The pointers stay usable because no object is created or removed after this point.
  for (SceneObject* o : world.Roots()) pairs.push_back({&o->GetTransform(), o->GetComponent<Partner>()});
  for (auto _ : state) {
    for (const Pair& pr : pairs) Turn(*pr.t, *pr.p);
    // Makes the compiler treat the written transforms as observed, so it can't drop or merge the
    // loop's work.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_HandLoop);

// -1 marks a benchmark that did not run, for instance because of a filter; 0 could not, being a
// real result.
long long g_steady_allocations = -1;

void BM_SteadyFrameAllocations(benchmark::State& state) {
  World world;
  Populate(world);
  for (int i = 0; i < 200; ++i) {
    auto& t = world.CreateObject("ticker" + std::to_string(i)).AddComponent<Ticker>();
    if (i % 2) {
      // Odd tickers wait between 0 and 0.2 seconds, so timed wake-ups fall on different frames;
      // even ones resume every frame.
      t.StartRoutine(t.Loop(0.05f * static_cast<float>(i % 5)));
    } else {
      t.StartRoutine(t.Frames());
    }
  }
  world.Run(10);  // warm: every list has reached its size
  long long before = counting_new::allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    world.Step();
    ++frames;
  }
  long long allocations = counting_new::allocations.load() - before;
  g_steady_allocations = allocations;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_SteadyFrameAllocations);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Notes plain runs and skips aggregates; with repetitions the last run wins. Both benchmarks
  // must keep the same time unit, or the ratio in main would compare unlike numbers.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) per_iteration[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> per_iteration;
};

}  // namespace

int main(int argc, char** argv) {
  platform::Log::SetEnabled(false);
  counting_new::counting = true;
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto world = reporter.per_iteration.find("BM_WorldFrame");
  auto hand = reporter.per_iteration.find("BM_HandLoop");
  // A filter may have left out either benchmark, and a zero time can't be a divisor.
  if (world != reporter.per_iteration.end() && hand != reporter.per_iteration.end() && hand->second > 0)
    std::printf("world frame / hand loop = %.2fx (aim: at most 1.5x)\n", world->second / hand->second);
  if (g_steady_allocations >= 0)
    std::printf("heap allocations in steady-state frames: %lld (aim: 0)\n", g_steady_allocations);
  benchmark::Shutdown();
  return 0;
}
