#pragma once
// Draws a DrawList with OpenGL 3.3 core or OpenGL ES 3.0 (through libepoxy) into whatever
// framebuffer and viewport are current: the game's screen pixels are mapped onto the current
// viewport, so the interface lands in the letterboxed area the 3D renderer drew into.
// Alpha-blended over what is there, no depth test. The GL state it touches is put back afterwards.
//
// It does nothing when no GL context is current (the null back-end, headless runs). Its GL
// objects belong to the context that was current when it first drew; under another context it
// makes new ones (the old context's objects go with that context).
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/core/Input.h"
#include "platform/ui/DrawList.h"

namespace platform::ui {

class GlyphAtlas;

class UiRenderer {
 public:
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Whether an OpenGL context is current on this thread.
  static bool ContextCurrent();
  // False (and nothing drawn) without a current context.
  bool Draw(const DrawList& list, ScreenSize screen);

 private:
  struct Gl;
  std::unique_ptr<Gl> gl_;
};

}  // namespace platform::ui
