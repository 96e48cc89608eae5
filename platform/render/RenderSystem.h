#pragma once
// The renderer: a frame system that owns the window (or none) and draws the main camera's view.
//
// Start-up (game/): make one with CreateRenderSystem, add it to the world, and keep it alive
// while the world runs:
//   platform::RegisterRenderTypes();
//   auto renderer = platform::CreateRenderSystem({.backend = RenderBackend::Auto});
//   world.AddSystem(*renderer);
//
// In the frame:
//   BeforeInput  window events: pointer and keys into platform::Input (logical pixels), window
//                close asks the world to quit, resizes refit the picture
//   Render       (after LateUpdate) the camera rig drives the main camera, particles advance,
//                then the backend draws and pending screenshots are written
//
// Back-ends: "gl" (SDL2 window and OpenGL 3.3 core or OpenGL ES 3.0, or SDL's offscreen driver,
// which renders real frames with no display) and "null" (draws nothing, no GL at all; the rig and
// particles still run, so game logic behaves the same).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/World.h"
#include "platform/render/CameraRig.h"
#include "platform/render/Overlay.h"
#include "platform/render/ScreenFit.h"
#include "platform/render/Texture.h"

namespace platform {

enum class RenderBackend {
  Auto,       // a window when SDL finds a display, else the offscreen driver, else null
  Window,     // a window; falls back to offscreen, then null, with a message
  Offscreen,  // SDL's offscreen driver (EGL, no display); falls back to null
  Null,       // no drawing at all
};

struct RenderSystemOptions {
  RenderBackend backend = RenderBackend::Auto;
  int window_width = 540;  // window units (points); portrait by default
  int window_height = 960;
  int msaa = 4;  // samples; 0 or 1 for none
  bool vsync = true;
  std::string title = "Disc Pass";
  int shadow_map_size = 2048;
  // An OpenGL ES 3.0 context (phones, the web) instead of desktop OpenGL 3.3 core; when none can
  // be had the renderer says so and uses desktop OpenGL.
  bool gles = false;
  // Fault injection for tests: the shader of this name gets a syntax error, so start-up takes
  // the path of a failed compile.
  std::string debug_break_shader;
};

struct RenderStats {
  int draw_calls = 0;         // every draw call of the frame, shadows and passes included
  int shadow_draw_calls = 0;  // of which for the shadow map
  int triangles = 0;
  int objects = 0;     // mesh renderers drawn
  int lines = 0;       // line renderers drawn
  int particles = 0;   // particles drawn
  int post_passes = 0;  // full-screen passes
};

// A screenshot to write after a frame is drawn. Width and height 0 take the logical screen's
// size (Input::Screen()), so pixel (x, y) of the picture is logical pixel (x, y) of the screen.
struct ScreenshotRequest {
  std::string path;
  int width = 0;
  int height = 0;
  // Called once the file is written or the attempt failed (error says why).
  std::function<void(bool ok, const std::string& error)> done;
};

class RenderSystem : public FrameSystem {
 public:
  ~RenderSystem() override = default;

  // "gl" or "null".
  virtual const char* BackendName() const = 0;
  // How it came to be this backend, for the start-up log ("offscreen driver, OpenGL 4.5 ...").
  const std::string& Description() const { return description_; }
  bool IsNull() const;

  void Render(World& world) final;

  // The window's drawable size in device pixels and where the logical screen sits in it.
  virtual glm::ivec2 DrawableSize() const { return {0, 0}; }
  PixelRect Viewport() const;

  // The main camera's view as drawn now, at width x height pixels (the logical screen's size for
  // 0 x 0): pixels bottom row first. nullptr when the backend draws nothing.
  virtual std::shared_ptr<Texture> Capture(World& world, int width = 0, int height = 0);
  bool CanCapture() const { return !IsNull(); }

  // Written after the next frame is drawn (the null backend reports that it cannot).
  void RequestScreenshot(ScreenshotRequest request);
  // Written after the frame whose Time::FrameCount() is `frame` is drawn.
  void ScheduleScreenshot(std::string path, long long frame);
  bool ScreenshotsPending() const { return !requests_.empty() || !scheduled_.empty(); }

  // Waits until the GPU has finished the frames drawn so far (benchmarks); no-op without GL.
  virtual void Finish() {}

  CameraBrain& Brain() { return brain_; }
  const RenderStats& LastFrameStats() const { return stats_; }

  // Overlay layers drawn on top of the scene (not owned).
  void AddOverlay(OverlayLayer& layer);
  void RemoveOverlay(OverlayLayer& layer);

 protected:
  // Draws the frame of `world`; fills stats_.
  virtual void DrawFrame(World& world) = 0;
  // Layers in drawing order.
  const std::vector<OverlayLayer*>& Overlays() const { return overlays_; }

  std::string description_;
  RenderStats stats_;

 private:
  void WriteScreenshots(World& world);

  CameraBrain brain_;
  std::vector<OverlayLayer*> overlays_;
  std::vector<ScreenshotRequest> requests_;
  struct Scheduled {
    std::string path;
    long long frame;
  };
  std::vector<Scheduled> scheduled_;
};

// Makes the asked backend, falling back as RenderBackend says; every fallback is reported on the
// diagnostics log with what failed. Never returns nullptr.
std::unique_ptr<RenderSystem> CreateRenderSystem(const RenderSystemOptions& options = {});

}  // namespace platform
