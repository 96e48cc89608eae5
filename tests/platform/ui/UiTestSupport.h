#pragma once
// A world with the interface system and a canvas, widget builders, and an offscreen GL context
// for tests that look at drawn pixels.
#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <cstring>

#include <glm/gtc/type_precision.hpp>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RegisterUiTypes.h"
#include "platform/ui/UiSystem.h"

namespace uitest {

using namespace platform;
using namespace platform::ui;

// A widget under `parent` with centred anchors and pivot, `size` big, its centre at `pos` from
// the parent's centre.
inline RectTransform& Widget(SceneObject& parent, const std::string& name, glm::vec2 size, glm::vec2 pos = {0, 0}) {
  SceneObject& o = parent.GetWorld().CreateObject(name, &parent);
  RectTransform& rt = o.AddComponent<RectTransform>();
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(pos);
  return rt;
}

inline Image& ColorBox(SceneObject& parent, const std::string& name, glm::vec2 size, glm::vec2 pos, Rgba color) {
  RectTransform& rt = Widget(parent, name, size, pos);
  Image& img = rt.GetSceneObject().AddComponent<Image>();
  img.SetColor(color);
  return img;
}

class UiWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterUiTypes();
    Input::Reset();
    Input::SetScreen({1080, 1920});
    world = std::make_unique<World>(std::make_unique<FixedClock>(1.0 / 60.0));
    ui = std::make_unique<UiSystem>();
    world->AddSystem(*ui);
    canvas_object = &world->CreateObject("Canvas");
    canvas = &canvas_object->AddComponent<Canvas>();
  }
  void TearDown() override {
    world->RemoveSystem(*ui);
    world.reset();
    ui.reset();
    Input::Reset();
    Input::SetScreen({1080, 1920});
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step();
  }
  // A press and release at a point in one frame, another frame to settle.
  void Tap(glm::vec2 p) {
    Input::QueuePress(p);
    Input::QueueRelease(p);
    world->Step();
  }

  std::unique_ptr<World> world;
  std::unique_ptr<UiSystem> ui;
  SceneObject* canvas_object = nullptr;
  Canvas* canvas = nullptr;
};

// Keeps the GL driver's libraries loaded once a context was made: unloaded with the last window,
// whatever the driver never frees would be reported by the leak checker against an unknown module
// that no suppression can name.
inline void PinGlDriverModules() {
#if defined(__linux__)
  dl_iterate_phdr(
      [](struct dl_phdr_info* info, size_t, void*) -> int {
        const char* path = info->dlpi_name;
        if (!path || !*path) return 0;
        static const char* const kParts[] = {"/dri/",    "libEGL",  "libGLX",     "libGL.so", "libGLdispatch",
                                             "libglapi", "libLLVM", "libgallium", "libgbm"};
        for (const char* part : kParts)
          if (std::strstr(path, part)) {
            dlopen(path, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            break;
          }
        return 0;
      },
      nullptr);
#endif
}

// An offscreen window with an OpenGL 3.3 core context, current while it lives.
class OffscreenGl {
 public:
  OffscreenGl(int width, int height) : width_(width), height_(height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error_ = std::string("SDL video: ") + SDL_GetError();
      return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    window_ = SDL_CreateWindow("ui test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) {
      error_ = std::string("window: ") + SDL_GetError();
      return;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr)
      error_ = std::string("GL context: ") + SDL_GetError();
    else
      PinGlDriverModules();
  }
  ~OffscreenGl() {
    if (context_ != nullptr) {
      SDL_GL_MakeCurrent(window_, nullptr);
      SDL_GL_DeleteContext(context_);
    }
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  bool Ok() const { return context_ != nullptr; }
  const std::string& Error() const { return error_; }
  void Clear(float r, float g, float b) {
    glViewport(0, 0, width_, height_);
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // RGBA rows from the bottom up.
  std::vector<uint8_t> Read() const {
    std::vector<uint8_t> px(static_cast<size_t>(width_) * height_ * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
  }
  glm::u8vec4 Pixel(const std::vector<uint8_t>& px, int x, int y) const {
    const uint8_t* p = &px[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  int width_, height_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::string error_;
};

}  // namespace uitest
