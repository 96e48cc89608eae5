// Load time of a scene of 1,000 objects (each with a transform, a mesh-less box collider and a
// rigid body, in 100 groups of 10), from JSON text to live objects with their creation hooks run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/assets/SceneLoader.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsTypes.h"

namespace {

std::string SceneText() {
  std::string s = R"({"version": 1, "objects": [)";
  for (int g = 0; g < 100; ++g) {
    if (g) s += ",";
    s += R"({"name": "Group)" + std::to_string(g) + R"(", "position": [)" + std::to_string(g) + R"(, 0, 0], "children": [)";
    for (int i = 0; i < 9; ++i) {
      if (i) s += ",";
      s += R"({"name": "Item)" + std::to_string(i) + R"(", "position": [0, 0, )" + std::to_string(i) +
           R"(], "components": [{"type": "BoxCollider", "fields": {"IsTrigger": true}}, {"type": "RigidBody", "fields": {"IsKinematic": true}}]})";
    }
    s += "]}";
  }
  s += "]}";
  return s;
}

void BM_LoadSceneOf1000Objects(benchmark::State& state) {
  platform::RegisterPhysicsTypes();
  const std::string text = SceneText();
  platform::SceneLoader loader(std::filesystem::temp_directory_path());
  for (auto _ : state) {
    platform::World world;
    auto roots = loader.LoadSceneText(world, "bench.json", text);
    benchmark::DoNotOptimize(roots.data());
    state.PauseTiming();
    world.Shutdown();  // tearing down is not part of the load
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_LoadSceneOf1000Objects)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  platform::Log::SetEnabled(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
