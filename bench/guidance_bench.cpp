// Frames of the tutorial hands and event triggers at work, headless with the null renderer and the
// interface toolkit: a gesture tutorial looping with its trail and ripples, the grab indicator
// following a held, moving pointer, the particle hand's cycle, the waypoint hand walking with its
// size kept on screen, and triggers waiting on frames, a swipe and a moving object. Prints the heap
// allocations of the measured frames, in which nothing new is made (aim: 0).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "../tests/support/CountingNew.h"
#include "guidance/CHandIndicator.h"
#include "guidance/CInputIndicatorController.h"
#include "guidance/CShowTouches.h"
#include "guidance/CTouchDragIndicator.h"
#include "guidance/CTouchGestureUI.h"
#include "guidance/CTouchGrabIndicator.h"
#include "platform/core/Clock.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiParticleEmitter.h"
#include "platform/ui/UiSystem.h"
#include "util/CEventTriggerEvent.h"
#include "util/CEventTriggerInput.h"
#include "util/CEventTriggerTransform.h"

namespace {

using platform::SceneObject;
using Flag = ETouchGestureActionType;

CTouchGestureAction Step(Flag type, float duration, Vec2 position = {0.5f, 0.5f}, Vec2 scale = {1, 1}, float alpha = 1) {
  CTouchGestureAction a;
  a.ActionType = type;
  a.Duration = duration;
  a.Position = position;
  a.Scale = scale;
  a.Alpha = alpha;
  return a;
}

template <class T>
T& UiChild(SceneObject& parent, const char* name) {
  SceneObject& o = parent.GetWorld().CreateObject(name, &parent);
  o.AddComponent<platform::ui::RectTransform>();
  return o.AddComponent<T>();
}

struct Scene {
  platform::World world{std::make_unique<platform::FixedClock>(0.02)};
  std::unique_ptr<platform::RenderSystem> renderer;
  platform::ui::UiSystem ui;
  SceneObject* mover = nullptr;
  CTouchGestureUI* tutorial_gesture = nullptr;
  CTouchGrabIndicator* grab_indicator = nullptr;
  CInputIndicatorController* walker_path = nullptr;
  int frame = 0;

  Scene() {
    platform::Input::Reset();
    platform::Input::SetScreen({1080, 1920});
    platform::RenderSystemOptions options;
    options.backend = platform::RenderBackend::Null;
    renderer = platform::CreateRenderSystem(options);
    world.AddSystem(*renderer);
    ui.Attach(world, renderer.get());
    SceneObject& cam = world.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0, 9, -2});
    cam.GetTransform().LookAt({0, 0, 4});
    cam.AddComponent<platform::Camera>();
    SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<platform::ui::Canvas>();
    canvas.AddComponent<platform::ui::RectTransform>();

    // The gesture tutorial: in, press with a ripple, drag with a trail, let go, flick, pause.
    SceneObject& tutorial = world.CreateObject("Tutorial", &canvas);
    tutorial.AddComponent<platform::ui::RectTransform>();
    auto& hand = UiChild<platform::ui::Image>(tutorial, "Hand");
    hand.SetSpriteName("Circle");
    auto& title = UiChild<platform::ui::Text>(tutorial, "Title");
    title.SetText("Pull back, then let go through the gap");
    auto& trails = UiChild<platform::ui::CanvasGroup>(tutorial, "Trails");
    auto& trail = UiChild<platform::ui::UiParticleEmitter>(trails.GetSceneObject(), "Trail");
    trail.SetSimulationSpace(platform::ui::UiSimulationSpace::Screen);
    trail.SetRateOverTime(70.0f);
    trail.SetStartLifetime(0.35f);
    trail.SetMaxParticles(60);
    auto& ripple = UiChild<platform::ui::UiParticleEmitter>(tutorial, "Ripple");
    ripple.SetRateOverTime(0.0f);
    ripple.SetPlayOnEnable(false);
    auto& gesture = tutorial.AddComponent<CTouchGestureUI>();
    gesture.TouchTransform = &hand.GetRectTransform();
    gesture.TouchAlpha = &hand.GetSceneObject().AddComponent<platform::ui::CanvasGroup>();
    gesture.Title = &title;
    gesture.ParticlesPrefab = &trail.GetSceneObject();
    gesture.ParticlesParent = trails.GetSceneObject().GetComponent<platform::ui::RectTransform>();
    gesture.TouchEffect = &ripple;
    gesture.LoopLimit = 1000000;
    gesture.ShowTextOnAwake = true;
    gesture.GestureActions = {
        Step(Flag::Move | Flag::SetAlpha, 0.0f, {0.8f, 0.04f}, {1, 1}, 0.0f),
        Step(Flag::Move | Flag::SetAlpha | Flag::TextOn, 0.8f, {0.5f, 0.25f}),
        Step(Flag::Scale | Flag::TouchEffect, 0.2f, {0, 0}, {0.82f, 0.82f}),
        Step(Flag::Move | Flag::ParticleOn, 0.9f, {0.5f, 0.11f}),
        Step(Flag::Scale | Flag::ParticleOff | Flag::TouchEffect, 0.15f),
        Step(Flag::Move | Flag::SetAlpha | Flag::ParticleOn, 0.5f, {0.5f, 0.62f}, {1, 1}, 0.0f),
        Step(Flag::ParticleOff, 0.9f),
    };
    gesture.Play();
    tutorial_gesture = &gesture;

    // The grab and tap indicator, shown by the held pointer.
    SceneObject& touches = world.CreateObject("ShowTouches", &canvas);
    touches.AddComponent<platform::ui::RectTransform>();
    auto& grab_ui = UiChild<platform::ui::RectTransform>(touches, "TouchGrab");
    auto& grab = touches.AddComponent<CTouchGrabIndicator>();
    grab.TouchGrabUI = &grab_ui;
    grab.HandImage = &UiChild<platform::ui::Image>(grab_ui.GetSceneObject(), "Hand");
    grab.FistImage = &UiChild<platform::ui::Image>(grab_ui.GetSceneObject(), "Fist");
    grab.FingerImage = &UiChild<platform::ui::Image>(grab_ui.GetSceneObject(), "Finger");
    grab.Finger = grab.FingerImage->GetSceneObject().GetComponent<platform::ui::RectTransform>();
    grab.RingImage = &UiChild<platform::ui::Image>(grab_ui.GetSceneObject(), "Ring");
    grab.Ring = grab.RingImage->GetSceneObject().GetComponent<platform::ui::RectTransform>();
    grab.RingOutline = &grab.RingImage->GetSceneObject().AddComponent<platform::ui::Shadow>();
    touches.AddComponent<CShowTouches>();
    grab_indicator = &grab;

    // The particle hand along its markers, and the waypoint hand walking a course.
    auto marker = [&](const char* name, Vec3 at) {
      SceneObject& m = world.CreateObject(name);
      m.GetTransform().SetPosition(at);
      return platform::Ref<SceneObject>(&m);
    };
    SceneObject& particle_hand = world.CreateObject("ParticleHand");
    particle_hand.SetActive(false);
    auto& ps = particle_hand.AddComponent<platform::ParticleSystem>();
    ps.SimulationSpace = platform::ParticleSpace::World;
    ps.RateOverTime = 0.0f;
    ps.Bursts = {platform::ParticleBurst{0.0f, 1, 1, 0.1f}};
    ps.SetStartSpeed(0.0f);
    auto& drag = particle_hand.AddComponent<CTouchDragIndicator>();
    drag.StartPosition = marker("Start", {1, 0, -1});
    drag.TapPosition = marker("Tap", {0, 0, 1});
    drag.DragPosition = marker("Drag", {0, 0, -0.5f});
    drag.EndPosition = marker("End", {1, 0, -1});
    particle_hand.SetActive(true);

    SceneObject& walker = world.CreateObject("Walker");
    SceneObject& walking = world.CreateObject("Walking", &walker);
    SceneObject& particle = world.CreateObject("Particle", &walking);
    particle.GetTransform().SetLocalPosition({0, 0.55f, 0});
    auto& walk_ps = particle.AddComponent<platform::ParticleSystem>();
    walk_ps.RateOverTime = 40.0f;
    walk_ps.SetStartLifetime(0.09f);
    walk_ps.SetStartSpeed(0.0f);
    walk_ps.MaxParticles = 8;
    particle.AddComponent<CHandIndicator>().SizePerMeter = 0.075f;
    auto& path = walker.AddComponent<CInputIndicatorController>();
    path.WayPoints = {marker("Gap", {0, 0, 4.4f}), marker("WP1", {0, 0, 9}), marker("Goal", {0, 0, 16.7f})};
    path.HandIndicator = &walking;
    path.TotalAnimTimeSec = 2.7f;
    walker_path = &path;

    // Triggers that wait: frame time, a swipe, a moving object that never goes far enough.
    SceneObject& triggers = world.CreateObject("Triggers");
    auto& counting = triggers.AddComponent<CEventTriggerEvent>();
    counting.ExecuteOn = EEventFuntionType::Frame;
    counting.Delay = 1e9f;
    triggers.AddComponent<CEventTriggerInput>().ExecuteOnSwipeLength = 1e6f;
    mover = &world.CreateObject("Mover");
    auto& watch = triggers.AddComponent<CEventTriggerTransform>();
    watch.ObjectTransform = mover;
    watch.DistanceThreshold = 1e6f;
    watch.AngleThreshold = 1e6f;

    platform::Input::QueuePress({540, 600});
  }
  ~Scene() {
    ui.Detach();
    world.RemoveSystem(*renderer);
    platform::Input::Reset();
  }

  void Frame() {
    const float a = 0.05f * static_cast<float>(frame++);
    platform::Input::QueueMove({540.0f + 200.0f * std::sin(a), 600.0f + 150.0f * std::cos(a)});
    mover->GetTransform().SetPosition({std::sin(a), 0, std::cos(a)});
    world.Step();
  }
};

void BM_GuidanceFrame(benchmark::State& state) {
  Scene s;
  for (int i = 0; i < 300; ++i) s.Frame();
  for (auto _ : state) s.Frame();
}
BENCHMARK(BM_GuidanceFrame);

long long g_steady_allocations = -1;

void BM_GuidanceSteadyFrameAllocations(benchmark::State& state) {
  Scene s;
  // Past the warm-up every pool, list and buffer has its size: two passes of the tutorial.
  for (int i = 0; i < 500; ++i) s.Frame();
  if (!s.tutorial_gesture->IsPlaying() || !s.grab_indicator->Shown() || s.walker_path->GetLerpTimeSec() <= 0.0f) {
    state.SkipWithError("the scene is not at work");
    return;
  }
  const long long before = counting_new::allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    s.Frame();
    ++frames;
  }
  g_steady_allocations = counting_new::allocations.load() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(g_steady_allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_GuidanceSteadyFrameAllocations);

}  // namespace

int main(int argc, char** argv) {
  platform::Log::SetEnabled(false);
  counting_new::counting = true;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (g_steady_allocations >= 0)
    std::printf("heap allocations in steady guidance frames: %lld (aim: 0)\n", g_steady_allocations);
  benchmark::Shutdown();
  return 0;
}
