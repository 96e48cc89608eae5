// Handing out and returning 10,000 pooled objects against plain cloning (World::Instantiate and
// Destroy) of the same template, in one run; prints the ratio and the heap allocations of a
// pooled cycle at the end.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "foundation/CTime.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "util/CObjectPoolingSystem.h"
#include "util/CSceneUtil.h"

#include "tests/support/CountingNew.h"

namespace {
using namespace platform;

// Compares two ways of producing and discarding kObjects copies of one two-level template. Each
// benchmark has its own World and repeats a cycle: make all copies, give all back, step the world
// once. The pooled one goes through CSceneUtil with a pool, the plain one through the World
// directly. The reporter stores times and the allocation counter as results arrive, and main
// combines them after both have run.
constexpr int kObjects = 10000;

// A reward label's shape: a root with data and a child with data.
struct LabelData final : Component {
  DP_COMPONENT(LabelData)
  int amount = 10;
  glm::vec3 offset{0.0f, 1.0f, 0.0f};
  // Short enough for the in-place buffer of common std::string implementations, so copying it
  // needs no heap memory.
  std::string text = "+10";
  template <class V>
  void Visit(V& v) {
    v("amount", amount);
    v("offset", offset);
    v("text", text);
  }
};
struct Glow final : Component {
  DP_COMPONENT(Glow)
  float strength = 0.5f;
  template <class V>
  void Visit(V& v) {
    v("strength", strength);
  }
};

// The child is made as a template of its own and then parented, so copying the returned root has a
// hierarchy to reproduce.
SceneObject& MakeTemplate(World& world) {
  SceneObject& t = world.CreateTemplate("Label");
  t.AddComponent<LabelData>();
  SceneObject& child = world.CreateTemplate("Glow");
  child.AddComponent<Glow>();
  child.SetParent(&t);
  return t;
}

void BM_PooledHandOutAndReturn(benchmark::State& state) {
  World world{std::make_unique<FixedClock>(0.02)};
  CTime::GetInstance().Zeroize();
  SceneObject& tmpl = MakeTemplate(world);
  SceneObject& holder = world.CreateObject("ObjectPoolingSystem");
  // Kept inactive until the pool's entry is filled in, so the pool first becomes active with its
  // source and count already set.
  holder.SetActive(false);
  auto& pool = holder.AddComponent<CObjectPoolingSystem>();
  CSourceObjectInfo entry;
  entry.SourceObject = &tmpl;
  entry.PoolCount = kObjects;
  entry.Repool = false;
  pool.SourceObjectInfo.push_back(entry);
  holder.SetActive(true);

  // Sized once outside the cycle, so storing the pointers adds no allocation to the count.
  std::vector<SceneObject*> out(kObjects);
  auto cycle = [&] {
    for (int i = 0; i < kObjects; ++i) out[i] = CSceneUtil::Clone(&tmpl, &pool, true);
    for (int i = 0; i < kObjects; ++i) CSceneUtil::Destroy(out[i], &pool, true);
    world.Step();
  };
  cycle();  // warm: every list has reached its size
  cycle();
  // Counts exactly one warmed-up cycle, before the timed loop starts. The right side of the
  // assignment below is evaluated first, so the memory for the counter's own entry is not
  // included.
  const long long before = counting_new::allocations.load();
  cycle();
  state.counters["allocs_per_cycle"] = static_cast<double>(counting_new::allocations.load() - before);
  for (auto _ : state) cycle();
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_PooledHandOutAndReturn)->Unit(benchmark::kMillisecond);

void BM_PlainCloneAndDestroy(benchmark::State& state) {
  World world{std::make_unique<FixedClock>(0.02)};
  CTime::GetInstance().Zeroize();
  SceneObject& tmpl = MakeTemplate(world);
  std::vector<SceneObject*> out(kObjects);
  auto cycle = [&] {
    for (int i = 0; i < kObjects; ++i) out[i] = &world.Instantiate(tmpl);
    for (int i = 0; i < kObjects; ++i) world.Destroy(*out[i]);
    world.Step();
  };
  // One untimed cycle, so first-time growth does not weigh on the timed ones.
  cycle();
  for (auto _ : state) cycle();
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_PlainCloneAndDestroy)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration) continue;
      // main looks these names up literally. Adding arguments or a fixed iteration count to a
      // BENCHMARK line would extend the name, and the ratio would no longer print. With
      // repetitions, the last one stays.
      per_iteration[r.benchmark_name()] = r.GetAdjustedRealTime();
      if (auto c = r.counters.find("allocs_per_cycle"); c != r.counters.end()) allocs = c->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> per_iteration;
  // Stays -1 when the pooled benchmark did not run, since 0 is a real result.
  double allocs = -1;
};

}  // namespace

int main(int argc, char** argv) {
  platform::Log::SetEnabled(false);
  counting_new::counting = true;
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto pooled = reporter.per_iteration.find("BM_PooledHandOutAndReturn");
  auto plain = reporter.per_iteration.find("BM_PlainCloneAndDestroy");
  // Either entry can be missing under a filter. With plain at 30 ms and pooled at 10 ms this
  // prints 3.0x.
  if (pooled != reporter.per_iteration.end() && plain != reporter.per_iteration.end() && pooled->second > 0)
    std::printf("plain cloning / pooled hand-out and return of %d objects = %.1fx\n", kObjects,
                plain->second / pooled->second);
  if (reporter.allocs >= 0) std::printf("heap allocations in a pooled cycle after warm-up: %.0f\n", reporter.allocs);
  benchmark::Shutdown();
  return 0;
}
