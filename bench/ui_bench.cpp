// The interface toolkit on a canvas of 200 widgets: laying it out, building what it draws, drawing
// it with OpenGL (offscreen, when a GL context can be made), and the heap allocations of frames
// in which nothing changes but a counter's digits. Prints the allocation count at the end.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RegisterUiTypes.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include "tests/support/CountingNew.h"

namespace {
using namespace platform;
using namespace platform::ui;

// Measures the interface system on one fixed canvas: layout, draw-list building, OpenGL drawing,
// and heap allocations over repeated frames. Each benchmark makes its own Scene, whose constructor
// adds widgets through this helper, a child object with a sized RectTransform, and builds the draw
// list once so that first-time work is not timed. The allocation benchmark alone alters the
// canvas, through the counter text. It leaves its total in a global that main prints at the end.
RectTransform& Widget(SceneObject& parent, const std::string& name, glm::vec2 size) {
  SceneObject& o = parent.GetWorld().CreateObject(name, &parent);
  RectTransform& rt = o.AddComponent<RectTransform>();
  rt.SetSizeDelta(size);
  return rt;
}

// 200 widgets: a grid of 60 tiles (image, label), a column of 20 buttons with captions and
// shadows, 20 loose labels.
struct Scene {
  World world;
  // Declared after the world and so destroyed before it, which is why the destructor has to take
  // it out of the world first.
  UiSystem ui;
  // Points at a Text inside the world, so it is valid only as long as this Scene.
  Text* counter = nullptr;
  Scene() {
    RegisterUiTypes();
    Input::SetScreen({1080, 1920});
    world.AddSystem(ui);
    SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<CanvasScaler>();
    RectTransform& grid_rt = Widget(canvas, "Grid", {1000, 900});
    grid_rt.SetAnchoredPosition({0, 400});
    auto& grid = grid_rt.GetSceneObject().AddComponent<GridLayoutGroup>();
    // Six cells of 150 with five gaps of 12 take 960 of the grid's 1000 width.
    grid.SetCellSize({150, 130});
    grid.SetSpacing({12, 12});
    for (int i = 0; i < 30; ++i) {
      RectTransform& tile = Widget(grid_rt.GetSceneObject(), "Tile", {10, 10});
      Image& img = tile.GetSceneObject().AddComponent<Image>();
      img.SetSpriteName("RoundedRect");
      img.SetType(ImageType::Sliced);
      RectTransform& label = Widget(tile.GetSceneObject(), "Label", {140, 60});
      label.GetSceneObject().AddComponent<Text>().SetText("Item " + std::to_string(i));
    }
    RectTransform& column = Widget(canvas, "Column", {600, 900});
    column.SetAnchoredPosition({0, -500});
    column.GetSceneObject().AddComponent<VerticalLayoutGroup>().SetSpacing(8);
    for (int i = 0; i < 20; ++i) {
      RectTransform& b = Widget(column.GetSceneObject(), "Button", {10, 10});
      Image& img = b.GetSceneObject().AddComponent<Image>();
      img.SetSpriteName("RoundedRect");
      img.SetType(ImageType::Sliced);
      img.SetColor({0.3f, 0.7f, 0.4f, 1});
      b.GetSceneObject().AddComponent<Button>();
      b.GetSceneObject().AddComponent<Shadow>();
      RectTransform& cap = Widget(b.GetSceneObject(), "Caption", {500, 40});
      cap.GetSceneObject().AddComponent<Text>().SetText("Button " + std::to_string(i));
    }
    for (int i = 0; i < 19; ++i) {
      RectTransform& l = Widget(canvas, "Loose", {300, 60});
      // Each label sits 30 right of and 10 below the one before, from (-300, 880) to (240, 700).
      // At 300 wide, neighbours overlap.
      l.SetAnchoredPosition({-300.0f + 30.0f * i, 880.0f - 10.0f * i});
      l.GetSceneObject().AddComponent<Text>().SetText("Label " + std::to_string(i));
    }
    counter = &Widget(canvas, "Counter", {300, 80}).GetSceneObject().AddComponent<Text>();
    counter->SetText("1000");
    ui.BuildDrawList(world);
  }
  ~Scene() { world.RemoveSystem(ui); }
};

// An offscreen window for drawing; absent when no GL can be had.
struct Gl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  Gl() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    // These attributes apply to windows created afterwards, so they must come before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    window = SDL_CreateWindow("ui bench", 0, 0, 1080, 1920, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window) context = SDL_GL_CreateContext(window);
  }
  ~Gl() {
    // The context goes before the window it was created for.
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

void BM_LayoutCanvas200(benchmark::State& state) {
  Scene s;
  // Nothing changes between iterations, so this times layout of an already settled canvas.
  for (auto _ : state) s.ui.UpdateLayout(s.world);
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_LayoutCanvas200);

void BM_BuildDrawList200(benchmark::State& state) {
  Scene s;
  // Using the index count keeps the compiler from discarding the build.
  for (auto _ : state) benchmark::DoNotOptimize(s.ui.BuildDrawList(s.world).Indices().size());
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_BuildDrawList200);

void BM_DrawCanvas200Gl(benchmark::State& state) {
  // Declared before the Scene so that the context outlives it, and the interface system is
  // destroyed while OpenGL is still available.
  Gl gl;
  if (!gl.context) {
    state.SkipWithError("no OpenGL context (set SDL_VIDEODRIVER=offscreen)");
    return;
  }
  Scene s;
  for (auto _ : state) {
    glViewport(0, 0, 1080, 1920);
    glClear(GL_COLOR_BUFFER_BIT);
    s.ui.DrawNow(s.world);
    // Waits for the drawing to complete; otherwise only its submission would be timed.
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_DrawCanvas200Gl);

// -1 means the benchmark has not run. The library may call it several times with growing iteration
// counts, and the last total stays.
long long g_steady_allocations = -1;

void BM_SteadyFrameAllocations(benchmark::State& state) {
  Scene s;
  std::string digits = "1000";
  int i = 0;
  auto frame = [&] {
    // Cycles the last digit, 1000 to 1009 and back, so the text changes each frame while its
    // length stays at four characters.
    digits[3] = static_cast<char>('0' + (i++) % 10);
    s.counter->SetText(digits);
    s.world.Step();
    s.ui.BuildDrawList(s.world);
  };
  // Thirty frames show each of the ten digits three times, so work done on first sight of a digit
  // is over before counting starts.
  for (int k = 0; k < 30; ++k) frame();
  long long before = counting_new::allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    frame();
    ++frames;
  }
  // Read right after the loop, before the counter entry below is created. The total covers all
  // timed frames; 50 over 100 frames would report 0.5 per frame.
  g_steady_allocations = counting_new::allocations.load() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(g_steady_allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_SteadyFrameAllocations);

}  // namespace

int main(int argc, char** argv) {
  platform::Log::SetEnabled(false);
  // Switched on before the benchmarks run, since the steady-frame figure is a difference between
  // two readings of this count.
  counting_new::counting = true;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (g_steady_allocations >= 0)
    std::printf("heap allocations in steady interface frames: %lld (aim: 0)\n", g_steady_allocations);
  benchmark::Shutdown();
  return 0;
}
