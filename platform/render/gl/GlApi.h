#pragma once
// The OpenGL entry points. On the desktop libepoxy resolves whatever the driver offers; in the
// browser the context is WebGL 2 (OpenGL ES 3.0), whose functions Emscripten's GLES 3 headers
// declare directly.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace platform::gl {
// In a browser the one context there is, is WebGL 2: OpenGL ES 3.0, with GLSL ES shaders.
#if defined(__EMSCRIPTEN__)
inline constexpr bool kGlesOnly = true;
#else
inline constexpr bool kGlesOnly = false;
#endif

// Whether the current context is OpenGL ES.
inline bool ContextIsEs() {
#if defined(__EMSCRIPTEN__)
  return true;
#else
  return !epoxy_is_desktop_gl();
#endif
}
}  // namespace platform::gl
