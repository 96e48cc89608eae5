// Load time of a scene of 1,000 objects (each with a transform, a mesh-less box collider and a
// rigid body, in 100 groups of 10), from JSON text to live objects with their creation hooks run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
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

// The same kind of scene at 10 k and 100 k objects, a tenth of them at the top level, loaded from
// its file as the game loads a scene of its build list (read, parse, build, creation hooks). The
// load must stay linear: the per-object cost (items_per_second) of the two sizes within 1.5 of
// each other. The parsed file stays with the loader, as in the game (its documents live as long as
// it does), so tearing it down is not part of a load.
std::string LargeSceneText(int objects) {
  std::string s = R"({"version": 1, "objects": [)";
  for (int g = 0; g < objects / 10; ++g) {
    if (g) s += ",";
    s += R"({"name": "Group)" + std::to_string(g) + R"(", "active": true, "position": [)" + std::to_string(g % 100) +
         R"(, 0, 0], "children": [)";
    for (int i = 0; i < 9; ++i) {
      if (i) s += ",";
      s += R"({"name": "Item)" + std::to_string(i) + R"(", "position": [0, 0, )" + std::to_string(i) +
           R"(], "components": [{"type": "BoxCollider", "fields": {"IsTrigger": true}}]})";
    }
    s += "]}";
  }
  s += "]}";
  return s;
}

void BM_LoadLargeScene(benchmark::State& state) {
  platform::RegisterPhysicsTypes();
  const int objects = static_cast<int>(state.range(0));
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("dp-scene-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  {
    std::ofstream(folder / "large.json") << LargeSceneText(objects);
  }
  for (auto _ : state) {
    auto loader = std::make_unique<platform::SceneLoader>(folder);
    platform::World world;
    auto roots = loader->LoadScene(world, "large.json");
    benchmark::DoNotOptimize(roots.data());
    state.PauseTiming();
    world.Shutdown();  // tearing down is not part of the load
    loader.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * objects);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadLargeScene)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);


}  // namespace

int main(int argc, char** argv) {
  platform::Log::SetEnabled(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
