#include "platform/render/gl/GlWindow.h"

#include "platform/render/gl/GlApi.h"

#include <cstring>

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/ScreenFit.h"
#include "platform/render/gl/GlDriverModules.h"

namespace platform::gl {

std::unique_ptr<GlWindow> GlWindow::Open(const WindowRequest& request, std::string& error) {
  if (request.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  // Touches arrive as touch events; SDL's copies of them as mouse events would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("SDL video (") + (request.offscreen ? "offscreen driver" : "display") +
            ") failed: " + SDL_GetError();
    if (request.offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return nullptr;
  }
  std::unique_ptr<GlWindow> w(new GlWindow());
  const char* driver = SDL_GetCurrentVideoDriver();
  w->driver_ = driver ? driver : "?";

  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, request.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, request.es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The scene is drawn into our own multisampled target; the window only shows the result.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  // The size asked for, shrunk to the display when it is larger (shape kept); offscreen, as asked.
  glm::ivec2 usable(0, 0);
  SDL_Rect bounds;
  if (!request.offscreen && SDL_GetDisplayUsableBounds(0, &bounds) == 0) usable = {bounds.w, bounds.h};
  const glm::ivec2 size = FitWindow({request.width, request.height}, usable);
  w->window_ = SDL_CreateWindow(request.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                                size.y, flags);
  if (!w->window_) {
    error = "window " + std::to_string(size.x) + " x " + std::to_string(size.y) + " on the " +
            w->driver_ + " driver failed: " + SDL_GetError();
    return nullptr;  // the destructor closes the video subsystem
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string(request.es ? "OpenGL ES 3.0" : "OpenGL 3.3 core") + " context on the " + w->driver_ +
            " driver failed: " + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
#if !defined(__EMSCRIPTEN__)  // a browser's context is WebGL 2 or none at all
  int version = epoxy_gl_version();
  if (!request.es && (!epoxy_is_desktop_gl() || version < 33)) {
    error = "the " + w->driver_ + " driver gave OpenGL " + std::to_string(version / 10) + "." +
            std::to_string(version % 10) + ", not 3.3 core";
    return nullptr;
  }
#endif
#if !defined(__EMSCRIPTEN__)  // in a browser the animation frame is the swap interval
  SDL_GL_SetSwapInterval(request.vsync && !request.offscreen ? 1 : 0);
#endif
  PinGlDriverModules();
  return w;
}

bool GlWindow::DisplayAvailable() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  bool display = driver != nullptr && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0 &&
                 SDL_GetNumVideoDisplays() > 0;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return display;
}

GlWindow::~GlWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // Leave the driver choice to the next window.
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

void GlWindow::MakeCurrent() { SDL_GL_MakeCurrent(window_, context_); }
void GlWindow::Swap() { SDL_GL_SwapWindow(window_); }

glm::ivec2 GlWindow::WindowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 GlWindow::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

void GlWindow::ToggleFullscreen() {
  // The offscreen driver has no display to fill.
  if (driver_ == "offscreen" || driver_ == "dummy") return;
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    Log::DiagWarning(std::string("fullscreen could not be toggled: ") + SDL_GetError());
}

void GlWindow::PumpEvents(World& world) {
  SDL_Event e;
  ScreenSize screen = Input::Screen();
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        world.RequestQuit();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) world.RequestQuit();
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) world.Suspend();
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) world.Resume();
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        world.Suspend();
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        world.Resume();
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        {
          glm::vec2 p = WindowToScreen({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, WindowSize(),
                                       DrawableSize(), screen);
          if (e.type == SDL_MOUSEBUTTONDOWN) Input::QueuePress(p);
          else Input::QueueRelease(p);
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Input::QueueMove(WindowToScreen({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, WindowSize(),
                                        DrawableSize(), screen));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        glm::vec2 p = NormalizedWindowToScreen({e.tfinger.x, e.tfinger.y}, DrawableSize(), screen);
        long long id = static_cast<long long>(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) {
          ++fingers_down_;
          Input::QueueTouchCount(fingers_down_);
          // The first finger down is the primary pointer until it lifts.
          if (primary_finger_ < 0) {
            primary_finger_ = id;
            Input::QueuePress(p);
          }
        } else if (e.type == SDL_FINGERUP) {
          fingers_down_ = fingers_down_ > 0 ? fingers_down_ - 1 : 0;
          Input::QueueTouchCount(fingers_down_);
          if (id == primary_finger_) {
            primary_finger_ = -1;
            Input::QueueRelease(p);
          }
        } else if (id == primary_finger_) {
          Input::QueueMove(p);
        }
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (e.key.repeat) break;
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
        if (auto key = KeyFromName(SDL_GetKeyName(e.key.keysym.sym))) {
          if (e.type == SDL_KEYDOWN) Input::QueueKeyDown(*key);
          else Input::QueueKeyUp(*key);
        }
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace platform::gl
