#pragma once
// Internal to the GL backend: the shaders, written once for both OpenGL 3.3 core and OpenGL ES
// 3.0 (the mobile path). Each source is the body; a prefix adds the version line and, for ES,
// the precision statements.
#include "platform/render/gl/GlApi.h"

#include <string>

namespace platform::gl {

enum class ShaderId { Lit, Unlit, Sky, Shadow, Copy, Bright, Blur, Motion, Composite, Overlay, Smooth, Count };

struct ShaderSource {
  const char* name;
  const char* vertex;
  const char* fragment;
};

const ShaderSource& Source(ShaderId id);
// The interface toolkit's shader (drawn by platform/ui's UiRenderer, in the same contexts).
const ShaderSource& InterfaceSource();
std::string Prefix(bool es);

// Compiles and links one program in the current context. On failure returns 0 and sets `error`
// to "shader 'NAME' (vertex|fragment|link): LOG". `break_it` plants a syntax error (tests).
GLuint BuildProgram(const ShaderSource& source, bool es, std::string& error, bool break_it = false);

}  // namespace platform::gl
