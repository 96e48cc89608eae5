// Frame cost of the renderer under SDL's offscreen driver: 500 lit objects, 3 lines and a
// 200-particle burst, at 540 x 960 and at 1080 x 1920, with the draw calls of a frame; for scale,
// a course as the game shows it (three discs, coins, walls, ground, the aim lines); and the real
// game's frame: the shipped scenes with their interface and post-processing, the autoplay playing
// the first level, the window drawing at the size of --screen (median and 90th percentile of the
// level's frames, whole frames: game, physics, interface and drawing).
// Mesa's llvmpipe rasterises in software, so these are the costs of the test machines, far above
// a phone GPU's. Run with SDL_VIDEODRIVER=offscreen; pin it (taskset) on a shared machine.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/DiscPassGame.h"
#include "platform/core/FrameTimer.h"
#include "platform/core/Input.h"
#include "platform/core/World.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"

namespace {
using namespace platform;

void BuildScene(World& world) {
  SceneObject& cam = world.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.GetTransform().SetPosition({0.0f, 9.0f, -12.0f});
  cam.GetTransform().LookAt({0.0f, 0.0f, 6.0f});
  cam.AddComponent<Camera>().FarClip = 200.0f;
  world.CreateObject("Sun").AddComponent<Light>().GetTransform().SetEulerAngles({50.0f, 25.0f, 0.0f});
  FogSettings fog;
  fog.enabled = true;
  fog.start = 15.0f;
  fog.end = 60.0f;
  RenderSettings::SetFog(fog);

  SceneObject& ground = CreatePrimitive(world, PrimitiveType::Plane, "Ground", false);
  ground.GetTransform().SetLocalScale({3.0f, 1.0f, 6.0f});
  ground.GetTransform().SetPosition({0.0f, 0.0f, 20.0f});

  std::shared_ptr<Material> palette[5];
  const glm::vec4 colors[5] = {{1, 0.36f, 0.42f, 1}, {0.25f, 0.62f, 1, 1}, {1, 0.78f, 0.22f, 1}, {0.5f, 0.85f, 0.5f, 1},
                               {0.8f, 0.5f, 1, 1}};
  for (int i = 0; i < 5; ++i) {
    palette[i] = std::make_shared<Material>("Paint");
    palette[i]->SetColor(colors[i]);
  }
  // 500 lit objects on a 20 x 25 grid: discs with contact shadows, coins and blocks.
  for (int i = 0; i < 500; ++i) {
    PrimitiveType type = i % 3 == 0 ? PrimitiveType::Disc : i % 3 == 1 ? PrimitiveType::Cylinder : PrimitiveType::Cube;
    SceneObject& o = CreatePrimitive(world, type, "Thing", false);
    float x = static_cast<float>(i % 20) - 9.5f, z = static_cast<float>(i / 20) * 1.6f;
    o.GetTransform().SetPosition({x, 0.2f, z});
    o.GetTransform().SetLocalScale(type == PrimitiveType::Cylinder ? glm::vec3(0.4f, 0.05f, 0.4f) : glm::vec3(0.6f));
    o.GetComponent<MeshRenderer>()->SetSharedMaterial(palette[i % 5]);
    if (type == PrimitiveType::Disc) o.AddComponent<BlobShadow>();
  }
  for (int i = 0; i < 3; ++i) {
    LineRenderer& l = world.CreateObject("Line").AddComponent<LineRenderer>();
    l.SetPositions({{-2.0f, 0.05f, 2.0f + i}, {2.0f, 0.05f, 4.0f + i}});
    l.StartWidth = 0.08f;
    l.EndWidth = 0.02f;
  }
  ParticleSystem& ps = world.CreateObject("Burst").AddComponent<ParticleSystem>();
  ps.RateOverTime = 0.0f;
  ps.Duration = 1.0f;
  ps.StartLifetime = FloatRange::Constant(0.95f);
  ps.Bursts = {ParticleBurst{0.0f, 200, 1, 0.1f}};
  ps.StartSize = {0.05f, 0.15f};
  ps.GetTransform().SetPosition({0.0f, 0.5f, 4.0f});
}

void BuildCourse(World& world) {
  SceneObject& cam = world.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.GetTransform().SetPosition({0.0f, 6.0f, -7.0f});
  cam.GetTransform().LookAt({0.0f, 0.0f, 2.5f});
  cam.AddComponent<Camera>();
  world.CreateObject("Sun").AddComponent<Light>().GetTransform().SetEulerAngles({55.0f, 25.0f, 0.0f});
  FogSettings fog;
  fog.enabled = true;
  fog.start = 12.0f;
  fog.end = 45.0f;
  RenderSettings::SetFog(fog);
  SceneObject& ground = CreatePrimitive(world, PrimitiveType::Plane, "Ground", false);
  ground.GetTransform().SetLocalScale({1.2f, 1.0f, 8.0f});
  ground.GetTransform().SetPosition({0.0f, 0.0f, 30.0f});
  for (int i = 0; i < 2; ++i) {
    SceneObject& wall = CreatePrimitive(world, PrimitiveType::Cube, "Wall", false);
    wall.GetTransform().SetPosition({i == 0 ? -6.2f : 6.2f, 0.3f, 30.0f});
    wall.GetTransform().SetLocalScale({0.4f, 0.6f, 80.0f});
  }
  for (int i = 0; i < 3; ++i) {
    SceneObject& d = CreatePrimitive(world, PrimitiveType::Disc, "Disc", false);
    d.GetTransform().SetPosition({-1.4f + 1.4f * i, 0.1f, 3.0f * (i % 2)});
    d.GetTransform().SetLocalScale({0.9f, 1.0f, 0.9f});
    d.AddComponent<BlobShadow>();
  }
  for (int i = 0; i < 10; ++i) {
    SceneObject& coin = CreatePrimitive(world, PrimitiveType::Cylinder, "Coin", false);
    coin.GetTransform().SetPosition({0.0f, 0.45f, 6.0f + 1.5f * i});
    coin.GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    coin.GetTransform().SetLocalScale({0.45f, 0.04f, 0.45f});
  }
  for (int i = 0; i < 3; ++i) {
    LineRenderer& l = world.CreateObject("Line").AddComponent<LineRenderer>();
    l.SetPositions({{-1.4f, 0.02f, 0.0f}, {1.4f, 0.02f, 3.0f + i}});
  }
  ParticleSystem& ps = world.CreateObject("Burst").AddComponent<ParticleSystem>();
  ps.RateOverTime = 0.0f;
  ps.Duration = 1.0f;
  ps.StartLifetime = FloatRange::Constant(0.95f);
  ps.Bursts = {ParticleBurst{0.0f, 200, 1, 0.1f}};
  ps.StartSize = {0.05f, 0.15f};
}

void RunFrames(benchmark::State& state, void (*build)(World&)) {
  Input::SetScreen({1080, 1920});
  RegisterRenderTypes();
  World world;
  RenderSystemOptions options;
  options.backend = RenderBackend::Offscreen;
  options.window_width = static_cast<int>(state.range(0));
  options.window_height = static_cast<int>(state.range(1));
  options.vsync = false;
  std::unique_ptr<RenderSystem> renderer = CreateRenderSystem(options);
  if (renderer->IsNull()) {
    state.SkipWithError("no GL renderer (set SDL_VIDEODRIVER=offscreen)");
    return;
  }
  world.AddSystem(*renderer);
  build(world);
  for (int i = 0; i < 10; ++i) world.Step();  // shaders, uploads, targets
  for (auto _ : state) {
    world.Step();
    // Wait for the GPU so the time is the frame's, not just its submission.
    renderer->Finish();
  }
  const RenderStats& s = renderer->LastFrameStats();
  state.counters["draw_calls"] = s.draw_calls;
  state.counters["shadow_draws"] = s.shadow_draw_calls;
  state.counters["objects"] = s.objects;
  state.counters["particles"] = s.particles;
  state.counters["triangles"] = s.triangles;
  world.RemoveSystem(*renderer);
}

void BM_Frame500Objects(benchmark::State& state) { RunFrames(state, BuildScene); }
void BM_FrameCourse(benchmark::State& state) { RunFrames(state, BuildCourse); }

BENCHMARK(BM_Frame500Objects)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameCourse)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->UseRealTime();

// The game itself in a window on the offscreen driver: the autoplay starts the first level and
// plays it; the frames after the first 150 (start-up, menu, level intro) are timed.
void BM_GameFrame(benchmark::State& state) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / ("render_bench_" + std::to_string(::getpid()));
  platform::FrameTimer timer(150, 4096);
  for (auto _ : state) {
    game::GameOptions o;
    game::DiscPassOptions disc;
    disc.autoplay = true;
    o.fixed_dt = 0.02;
    o.seed = 1;
    o.frames = 150 + static_cast<long long>(state.range(2));
    o.screen_width = static_cast<int>(state.range(0));
    o.screen_height = static_cast<int>(state.range(1));
    o.screen_given = true;
    o.assets_dir = std::string(DP_SOURCE_DIR) + "/assets";
    o.data_dir = data.string();
    o.frame_timer = &timer;
    if (game::RunGame(o, game::DiscPassGame(disc)) != 0) state.SkipWithError("the game did not run");
  }
  std::filesystem::remove_all(data);
  state.counters["median_ms"] = timer.MedianSeconds() * 1e3;
  state.counters["p90_ms"] = timer.PercentileSeconds(0.9) * 1e3;
  state.counters["frames"] = static_cast<double>(timer.Count());
}
BENCHMARK(BM_GameFrame)->Args({540, 960, 250})->Args({1080, 1920, 250})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Whatever display there is, the frames are drawn by the offscreen driver, with no sound.
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ::setenv("ALSOFT_DRIVERS", "null", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
