#pragma once
// Internal to the GL backend: the SDL window, its OpenGL context, and the window's events.
#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include <glm/vec2.hpp>

namespace platform {
class World;
namespace gl {

struct WindowRequest {
  bool offscreen = false;  // SDL's offscreen driver
  int width = 540;
  int height = 960;
  bool vsync = true;
  std::string title;
  bool es = false;  // an OpenGL ES 3.0 context instead of 3.3 core
};

class GlWindow {
 public:
  // Opens the video driver, the window and the context. nullptr with `error` naming what failed.
  static std::unique_ptr<GlWindow> Open(const WindowRequest& request, std::string& error);
  // Whether SDL's video driver of this platform finds a display (x11, wayland, windows, cocoa,
  // android ...). SDL takes its offscreen and dummy drivers only when they are asked for by name,
  // so SDL_VIDEODRIVER=offscreen reads as no display too.
  static bool DisplayAvailable();
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  void MakeCurrent();
  void Swap();
  // Window units (points) and device pixels.
  glm::ivec2 WindowSize() const;
  glm::ivec2 DrawableSize() const;
  const std::string& DriverName() const { return driver_; }

  // Queues the pointer, touch and key events into platform::Input; a close asks the world to quit;
  // F11 toggles fullscreen.
  void PumpEvents(World& world);
  // Between the window and the whole display (the picture refits; nothing for the offscreen driver).
  void ToggleFullscreen();

 private:
  GlWindow() = default;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::string driver_;
  int fingers_down_ = 0;
  long long primary_finger_ = -1;
};

}  // namespace gl
}  // namespace platform
