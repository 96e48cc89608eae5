// One frame of a running disc level, headless with the null renderer: three discs bouncing
// around a walled course (wall sweeps every physics step), twenty spinning coins, five moving
// obstacles and a drifting goal post, the referee, the processor's per-frame run and the
// interface. A second case holds the pointer on a disc and aims every frame (the three lines).
// The discs carry no hit-effect templates, so wall and disc hits spawn nothing; a disc stopped by
// a corner is pushed again every half second. Prints the heap allocations of the measured frames,
// in which nothing is spawned or started (aim: 0). The aiming case is measured once more with the
// replay recorder on, as every run has it, writing a replay file as --record does: the ratio of the
// two and the recorded frames' allocations are printed (aim: a few percent, 0); and once with the
// ring only, as a run without --record has it.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <string>

#include <unistd.h>

#include <glm/geometric.hpp>

#include "app/CProductSpecificGameManager.h"
#include "app/CProductSpecificItemTags.h"
#include "app/CUserPersistentData.h"
#include "app/RegisterApp.h"
#include "disc/CCoin.h"
#include "disc/CCoinStopGlow.h"
#include "disc/CDisc.h"
#include "disc/CDiscLevelProcessor.h"
#include "disc/CGenericGameObjectContainer.h"
#include "disc/CGoalPost.h"
#include "disc/CLineRenderer.h"
#include "disc/CLineRendererTileTexture.h"
#include "disc/CNetController.h"
#include "disc/CObstacle.h"
#include "disc/CProductSpecificLevelObject.h"
#include "disc/CVelocityController.h"
#include "disc/RegisterDisc.h"
#include "motion/CGenericGridMap.h"
#include "motion/CGenericObjectMap.h"
#include "foundation/CSOA.h"
#include "foundation/CSubjectCreator.h"
#include "platform/core/Clock.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/ReplayRecorder.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/ClipPlayer.h"
#include "platform/ui/Text.h"
#include "ui/CHealthUI.h"
#include "ui/CProductSpecificGamePlayUI.h"
#include "ui/RegisterDiscUiTypes.h"
#include "util/CObjectPoolingSystem.h"

#include "tests/support/CountingNew.h"

namespace {

using platform::SceneObject;
using Tags = CProductSpecificItemTags;

// Simulated time advances by this fixed step whatever a frame really costs, so frame counts
// convert to seconds: 60 frames are one second.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kDiscLayer = 17;
constexpr int kAimLayer = 14;
constexpr int kWallLayer = 20;
// Half the disc's height of 0.2, so a disc centred here just rests on the ground at 0.
constexpr float kDiscY = 0.1f;

// A level like an authored one, built in code: the app rig (game manager, interface, user data),
// the aim net, the pool, and one level with its processor, rig, ground, aiming plane, walls,
// coins, obstacles and a drifting goal post.
class RunningLevel {
 public:
  // With a recorder, the world's clock is the recorder's and the recorder takes its turn in the frame.
  explicit RunningLevel(platform::ReplayRecorder* recorder = nullptr)
      : world_(recorder ? recorder->Wrap(std::make_unique<platform::FixedClock>(kFrame))
                        : std::make_unique<platform::FixedClock>(kFrame)),
        recorder_(recorder) {
    if (recorder) world_.AddSystem(*recorder);
    RegisterAppTypes();
    RegisterDiscTypes();
    RegisterDiscUiTypes();
    CSOA::Reset();
    platform::Input::Reset();
    platform::Input::SetScreen({1080, 1920});
    platform::Random::Seed(11);
    platform::Layers::Reset();
    platform::Layers::SetName(kDiscLayer, "Disc");
    platform::Layers::SetName(kAimLayer, "AimPlane");
    platform::Layers::SetName(kWallLayer, "WallLayer");
    platform::RenderSystemOptions options;
    options.backend = platform::RenderBackend::Null;
    renderer_ = platform::CreateRenderSystem(options);
    world_.AddSystem(physics_);
    world_.AddSystem(*renderer_);
    physics_.SetLayerCollision(kDiscLayer, kAimLayer, false);
    physics_.SetLayerCollision(kWallLayer, kAimLayer, false);
    Build();
  }
  ~RunningLevel() {
    if (recorder_) world_.RemoveSystem(*recorder_);
    world_.RemoveSystem(*renderer_);
    world_.RemoveSystem(physics_);
    CSOA::Reset();
    platform::Input::Reset();
  }

  platform::World& World() { return world_; }
  CDiscLevelProcessor& Processor() { return *processor_; }
  // No bounds check: the index must be below the number of spawned discs, which is three here.
  SceneObject& Disc(size_t i) { return *(*processor_->DiscGameObjects)[i]; }
  // Drops the depth, since pointer input takes pixel coordinates.
  glm::vec2 Screen(glm::vec3 p) const {
    const glm::vec3 s = camera_->WorldToScreenPoint(p);
    return {s.x, s.y};
  }

  // Sets the discs sliding; with no friction and elastic walls they keep going until a corner's
  // averaged wall normal stops one.
  void Launch() {
    // Speeds are 5.0, about 5.7 and about 5.6, with no vertical part, so the discs slide flat in
    // three different directions.
    const glm::vec3 v[3] = {{4.0f, 0.0f, 3.0f}, {-3.5f, 0.0f, 4.5f}, {2.5f, 0.0f, -5.0f}};
    for (size_t i = 0; i < 3; ++i) Disc(i).GetComponent<platform::RigidBody>()->SetVelocity(v[i]);
  }
  // Pushes a disc that has come to rest toward the middle of the course again.
  void KeepMoving() {
    for (size_t i = 0; i < 3; ++i) {
      platform::RigidBody& rb = *Disc(i).GetComponent<platform::RigidBody>();
      // A disc still faster than 1 is left alone, so the push does not disturb normal bouncing.
      if (glm::length(rb.Velocity()) > 1.0f) continue;
      const glm::vec3 to_middle = glm::vec3(0.0f, kDiscY, 5.0f) - Disc(i).GetTransform().Position();
      // A resting body may have been put to sleep, so it is woken before it gets its new velocity.
      rb.WakeUp();
      // Height is dropped so the push stays level, and 0.3 is added to x. From (3.4, 13.4) in x
      // and z the direction is (-3.1, -8.4), about 8.95 long, which gives a velocity of about
      // (-1.7, -4.7).
      rb.SetVelocity(5.0f * glm::normalize(glm::vec3(to_middle.x, 0.0f, to_middle.z) + glm::vec3(0.3f, 0.0f, 0.0f)));
    }
  }

 private:
  void Build() {
    platform::World& w = world_;
    w.CreateObject("Bus").AddComponent<CSubjectCreator>();
    w.CreateObject("Pool").AddComponent<CObjectPoolingSystem>();

    SceneObject& net = w.CreateObject("Net");
    net.SetActive(false);
    auto& nc = net.AddComponent<CNetController>();
    auto line = [&](const char* name) {
      SceneObject& o = w.CreateObject(name, &net);
      auto& element = o.AddComponent<platform::LineRenderer>();
      o.AddComponent<CLineRendererTileTexture>().LineWidth = 0.5f;
      auto& l = o.AddComponent<CLineRenderer>();
      l.RenderElement = &element;
      l.Offset = {0.0f, 0.01f, 0.0f};
      return &l;
    };
    nc.TargetLineRenderer = line("TargetLine");
    nc.AimLineRenderer = line("AimLine");
    nc.ForceLineRenderer = line("ForceLine");
    net.SetActive(true);

    SceneObject& disc = w.CreateTemplate("Disc");
    disc.SetTag(Tags::Disc);
    disc.SetLayer(kDiscLayer);
    auto& body = disc.AddComponent<platform::RigidBody>();
    body.SetDrag(0.0f);
    body.SetAngularDrag(0.0f);
    body.SetFreezeRotation(true, false, true);
    auto& cylinder = disc.AddComponent<platform::CylinderCollider>();
    cylinder.SetRadius(0.45f);
    cylinder.SetHeight(0.2f);
    cylinder.SetMaterial({0.0f, 1.0f});
    disc.AddComponent<CDisc>();
    disc.AddComponent<CVelocityController>();
    SceneObject& target_template = w.CreateTemplate("CameraTarget");

    SceneObject& app = w.CreateObject("App");
    app.SetActive(false);
    SceneObject& cam = w.CreateObject("Main Camera", &app);
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0.0f, 12.0f, -8.0f});
    cam.GetTransform().LookAt({0.0f, 0.0f, 4.0f});
    camera_ = &cam.AddComponent<platform::Camera>();
    gm_ = &app.AddComponent<CProductSpecificGameManager>();
    auto& ui = app.AddComponent<CProductSpecificGamePlayUI>();
    app.AddComponent<CUserPersistentData>();
    SceneObject& canvas = w.CreateObject("Canvas");
    auto message = [&](const char* name) {
      SceneObject& o = w.CreateObject(name, &canvas);
      o.AddComponent<platform::ui::Text>();
      o.AddComponent<platform::ui::ClipPlayer>();
      return &o;
    };
    ui.LevelText = &w.CreateObject("LevelText", &canvas).AddComponent<platform::ui::Text>();
    ui.CollectedCoinsText = &w.CreateObject("Coins", &canvas).AddComponent<platform::ui::Text>();
    ui.PassAchivementObject = message("PassBanner");
    ui.MissedShotObject = message("MissedShot");
    ui.FailReasonObject = message("FailReason");
    SceneObject& health = w.CreateObject("Health", &canvas);
    auto& health_ui = health.AddComponent<CHealthUI>();
    health_ui.HealthText = &health.AddComponent<platform::ui::Text>();
    ui.HealthUI = &health_ui;
    app.SetActive(true);

    SceneObject& root = w.CreateObject("Level01");
    root.SetActive(false);
    root.SetTag("Level");
    level_ = &root.AddComponent<CProductSpecificLevelObject>();
    processor_ = &root.AddComponent<CDiscLevelProcessor>();
    auto& container = root.AddComponent<CGenericGameObjectContainer>();
    CGameObjectContainerEntries entries;
    entries.Key = 0;
    entries.Variations.resize(1);
    entries.Variations[0].Prefab = &disc;
    container.GameObjects.push_back(entries);
    processor_->DiscPrefabs = &container;
    processor_->CameraTargetVirtualPrefab = &target_template;

    SceneObject& ground = w.CreateObject("Ground", &root);
    ground.SetTag(Tags::Ground);
    ground.GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
    auto& plane = ground.AddComponent<platform::PlaneCollider>();
    plane.SetSize({12.0f, 24.0f});
    plane.SetMaterial({0.0f, 0.0f});
    // The coins near the predicted stop glow while aiming, found through a grid over the ground.
    auto& grid = ground.AddComponent<CGenericGridMap>();
    grid.ForceInitParametersFromAttachedColliderBound = true;
    grid.RowCount = 24;
    grid.ColCount = 12;
    ground.AddComponent<CGenericObjectMap>();
    ground.AddComponent<CCoinStopGlow>();
    auto coin_look = std::make_shared<platform::Material>("Coin", platform::ShaderKind::Lit);
    for (int i = 0; i < 6; ++i) {
      SceneObject& coin = w.CreateObject("GlowCoin", &root);
      coin.SetTag(Tags::Coin);
      coin.GetTransform().SetPosition({-3.0f + 1.2f * static_cast<float>(i), 4.0f, 3.5f + 0.4f * static_cast<float>(i % 3)});
      w.CreateObject("Face", &coin).AddComponent<platform::MeshRenderer>().SetSharedMaterial(coin_look);
    }
    SceneObject& aim = w.CreateObject("AimPlane", &root);
    aim.SetLayer(kAimLayer);
    aim.GetTransform().SetPosition({0.0f, kDiscY, 5.0f});
    aim.AddComponent<platform::PlaneCollider>().SetSize({48.0f, 96.0f});
    const glm::vec3 walls[4][2] = {{{-4.0f, 0.3f, 5.0f}, {0.2f, 0.6f, 20.0f}},
                                   {{4.0f, 0.3f, 5.0f}, {0.2f, 0.6f, 20.0f}},
                                   {{0.0f, 0.3f, -4.0f}, {8.2f, 0.6f, 0.2f}},
                                   {{0.0f, 0.3f, 14.0f}, {8.2f, 0.6f, 0.2f}}};
    for (const auto& wall : walls) {
      SceneObject& o = w.CreateObject("Wall", &root);
      o.SetLayer(kWallLayer);
      o.SetTag(Tags::Wall);
      o.GetTransform().SetPosition(wall[0]);
      auto& box = o.AddComponent<platform::BoxCollider>();
      box.SetSize(wall[1]);
      box.SetMaterial({0.0f, 1.0f});
    }
    const glm::vec3 spawns[3] = {{0.0f, kDiscY, 0.0f}, {-1.5f, kDiscY, 5.0f}, {1.5f, kDiscY, 5.0f}};
    for (const glm::vec3& s : spawns) {
      SceneObject& o = w.CreateObject("Spawn", &root);
      o.SetTag(Tags::DiscSpawnPoint);
      o.GetTransform().SetPosition(s);
    }
    SceneObject& wp0 = w.CreateObject("WP0", &root);
    SceneObject& wp1 = w.CreateObject("WP1", &root);
    wp1.GetTransform().SetPosition({0.0f, 0.0f, 40.0f});
    processor_->WayPointGameObjects = {&wp0, &wp1};
    SceneObject& rig = w.CreateObject("CMCamera", &root);
    rig.SetTag(CItemTags::CMCamera);
    rig.AddComponent<platform::ShotSelector>();
    SceneObject& vcam = w.CreateObject("VirtualCamera", &rig);
    vcam.AddComponent<platform::VirtualCamera>();
    vcam.AddComponent<platform::FollowOffset>().Offset = {0.0f, 12.0f, -8.0f};
    SceneObject& goal = w.CreateObject("GoalPost", &root);
    goal.SetTag(Tags::GoalPost);
    goal.GetTransform().SetPosition({0.0f, 0.25f, 30.0f});
    auto& goal_box = goal.AddComponent<platform::BoxCollider>();
    goal_box.SetSize({2.0f, 0.5f, 0.5f});
    goal_box.SetTrigger(true);
    goal.AddComponent<CGoalPost>();
    // Coins high above the course: they spin every frame and are never collected.
    for (int i = 0; i < 20; ++i) {
      SceneObject& coin = w.CreateObject("Coin", &root);
      coin.GetTransform().SetPosition({-3.0f + 0.3f * static_cast<float>(i), 3.0f, 8.0f});
      coin.AddComponent<CCoin>().DownSample = 1 + i % 2;
    }
    const EObstacleType types[5] = {EObstacleType::Rotatable, EObstacleType::MoveableHorizontal,
                                    EObstacleType::MoveableVertical, EObstacleType::HitableLeft,
                                    EObstacleType::HitableRight};
    for (int i = 0; i < 5; ++i) {
      SceneObject& o = w.CreateObject("Obstacle", &root);
      o.GetTransform().SetPosition({-2.0f + static_cast<float>(i), 0.3f, 11.0f});
      auto& box = o.AddComponent<platform::BoxCollider>();
      box.SetSize({0.6f, 0.4f, 0.2f});
      auto& obstacle = o.AddComponent<CObstacle>();
      obstacle.ObstacleType = types[i];
      obstacle.ActiveWayPoints = {&wp0, &wp1};
    }
    root.SetActive(true);

    level_->LoadLevelObjects();
    level_->DisposeAllLevelSpecificGarbage();
    level_->MakeActive(*gm_);
    gm_->StartLevel();
    world_.Run(2);
  }

  platform::PhysicsWorld physics_;
  std::unique_ptr<platform::RenderSystem> renderer_;
  platform::World world_;
  platform::ReplayRecorder* recorder_ = nullptr;
  platform::Camera* camera_ = nullptr;
  CProductSpecificGameManager* gm_ = nullptr;
  CProductSpecificLevelObject* level_ = nullptr;
  CDiscLevelProcessor* processor_ = nullptr;
};

double ThreadCpuNanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

long long g_running_allocations = -1;
long long g_aiming_allocations = -1;
long long g_recorded_allocations = -1;
long long g_ring_allocations = -1;
double g_aiming_ns = 0.0, g_recorded_ns = 0.0, g_ring_ns = 0.0;  // per frame

void BM_RunningLevelFrame(benchmark::State& state) {
  RunningLevel level;
  level.Launch();
  // Past the tutorial hand's ten seconds (the first routine to end grows the engine's free list
  // once), long enough for every buffer to have grown to its size.
  for (int i = 0; i < 12 * 60; ++i) {
    // 12 * 60 frames of 1/60 second are 12 simulated seconds, two more than the tutorial hand
    // needs.
    level.World().Step();
    if (i % 30 == 0) level.KeepMoving();
  }
  // Read after the warm-up, so building the level and growing its buffers are not counted.
  const long long before = counting_new::allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    level.World().Step();
    // The push runs inside the timed loop, so its small cost and any allocation it made would be
    // part of the result.
    if (++frames % 30 == 0) level.KeepMoving();
  }
  // The library may call this function several times while it settles on an iteration count; the
  // last call's total is the one main prints.
  g_running_allocations = counting_new::allocations.load() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(g_running_allocations) / static_cast<double>(frames);
  // Still sliding at the end: the frames measured were frames of moving discs.
  double speed = 0.0;
  // Starts near 5.4 at launch; a mean close to 0 would show that the measured frames held resting
  // discs.
  for (size_t i = 0; i < 3; ++i) speed += glm::length(level.Disc(i).GetComponent<platform::RigidBody>()->Velocity());
  state.counters["mean_disc_speed"] = speed / 3.0;
}
BENCHMARK(BM_RunningLevelFrame);

// The pointer is held on the rear disc and swept back and forth behind it: the aim and its three
// lines are recomputed every frame. With a recorder, every frame's step and pointer move also go
// into its ring and out to a replay file at the frame's end.
// The same number of frames in each case, so the three play the very same frames and differ only
// by the recorder.
constexpr benchmark::IterationCount kAimingFrames = 150000;

void AimingFrames(benchmark::State& state, platform::ReplayRecorder* recorder, long long& allocations, double& ns) {
  RunningLevel level(recorder);
  SceneObject& disc = level.Disc(0);
  const glm::vec3 p = disc.GetTransform().Position();
  platform::Input::QueuePress(level.Screen(p + glm::vec3(0.0f, 0.1f, 0.0f)));
  level.World().Step();
  const glm::vec2 a = level.Screen({p.x - 0.4f, kDiscY, p.z - 0.7f});
  const glm::vec2 b = level.Screen({p.x + 0.4f, kDiscY, p.z - 0.7f});
  for (int i = 0; i < 60; ++i) {
    platform::Input::QueueMove(i % 2 ? a : b);
    level.World().Step();
  }
  if (level.Processor().SelectedDiscGameObject.Get() != &disc) {
    state.SkipWithError("the press did not pick the disc");
    return;
  }
  const long long before = counting_new::allocations.load();
  long long frames = 0;
  // The thread's CPU time, not the wall clock: on a shared machine the wall clock of two runs
  // differs by more than the recorder costs.
  const double start = ThreadCpuNanoseconds();
  for (auto _ : state) {
    platform::Input::QueueMove(frames % 2 ? a : b);
    level.World().Step();
    ++frames;
  }
  ns = (ThreadCpuNanoseconds() - start) / static_cast<double>(frames);
  allocations = counting_new::allocations.load() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

void BM_AimingFrame(benchmark::State& state) { AimingFrames(state, nullptr, g_aiming_allocations, g_aiming_ns); }
BENCHMARK(BM_AimingFrame)->Iterations(kAimingFrames);

platform::ReplayHeader BenchHeader() {
  platform::ReplayHeader header;
  header.program = "disc_frame_bench";
  header.seed = 11;
  return header;
}

void BM_AimingFrameRecorded(benchmark::State& state) {
  platform::ReplayRecorder recorder(BenchHeader());
  const std::string file = (std::filesystem::temp_directory_path() /
                            ("disc_frame_bench-" + std::to_string(::getpid()) + ".replay.txt")).string();
  recorder.StreamTo(file);
  AimingFrames(state, &recorder, g_recorded_allocations, g_recorded_ns);
  recorder.FinishStream(recorder.FramesRecorded());
  state.counters["replay_bytes_per_frame"] =
      static_cast<double>(std::filesystem::file_size(file)) / static_cast<double>(recorder.FramesRecorded());
  std::filesystem::remove(file);
}
BENCHMARK(BM_AimingFrameRecorded)->Iterations(kAimingFrames);

// The recorder as every run has it without --record: its ring only (a crash report's replay).
void BM_AimingFrameRingOnly(benchmark::State& state) {
  platform::ReplayRecorder recorder(BenchHeader());
  AimingFrames(state, &recorder, g_ring_allocations, g_ring_ns);
}
BENCHMARK(BM_AimingFrameRingOnly)->Iterations(kAimingFrames);

}  // namespace

int main(int argc, char** argv) {
  platform::Log::SetEnabled(false);
  counting_new::counting = true;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (g_running_allocations >= 0)
    std::printf("heap allocations in running-level frames: %lld (aim: 0)\n", g_running_allocations);
  if (g_aiming_allocations >= 0)
    std::printf("heap allocations in aiming frames: %lld (aim: 0)\n", g_aiming_allocations);
  if (g_recorded_allocations >= 0)
    std::printf("heap allocations in recorded aiming frames: %lld (aim: 0)\n", g_recorded_allocations);
  if (g_ring_allocations >= 0)
    std::printf("heap allocations in ring-only aiming frames: %lld (aim: 0)\n", g_ring_allocations);
  if (g_aiming_ns > 0.0 && g_recorded_ns > 0.0)
    std::printf("recording to a file costs %.1f%% of an aiming frame (%.0f ns CPU recorded against %.0f ns; aim: a few percent)\n",
                100.0 * (g_recorded_ns - g_aiming_ns) / g_aiming_ns, g_recorded_ns, g_aiming_ns);
  if (g_aiming_ns > 0.0 && g_ring_ns > 0.0)
    std::printf("the ring alone costs %.1f%% of an aiming frame (%.0f ns CPU against %.0f ns)\n",
                100.0 * (g_ring_ns - g_aiming_ns) / g_aiming_ns, g_ring_ns, g_aiming_ns);
  benchmark::Shutdown();
  return 0;
}
