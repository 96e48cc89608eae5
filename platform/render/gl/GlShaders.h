#pragma once
// Internal to the GL backend: the shaders, written once for both OpenGL 3.3 core and OpenGL ES
// 3.0 (the mobile path). Each source is the body; a prefix adds the version line and, for ES,
// the precision statements.
#include "platform/render/gl/GlApi.h"

#include <string>

namespace platform::gl {

// Lit is the textured, shadow-receiving lit shader; the variants after Smooth leave out what a
// draw does not use (`MeshShader`).
enum class ShaderId {
  Lit,
  Unlit,
  Sky,
  Shadow,
  Copy,
  Bright,
  Blur,
  Motion,
  Composite,
  Overlay,
  Smooth,
  LitUntextured,
  LitUnshadowed,
  LitPlain,
  UnlitUntextured,
  SkyTextured,
  Count
};

// The lit or unlit shader for a draw with or without a main texture and shadows to receive.
inline ShaderId MeshShader(bool lit, bool textured, bool shadows) {
  if (!lit) return textured ? ShaderId::Unlit : ShaderId::UnlitUntextured;
  if (textured) return shadows ? ShaderId::Lit : ShaderId::LitUnshadowed;
  return shadows ? ShaderId::LitUntextured : ShaderId::LitPlain;
}

struct ShaderSource {
  const char* name;
  const char* vertex;
  const char* fragment;
  const char* defines = "";  // lines after the version, choosing a variant
};

const ShaderSource& Source(ShaderId id);
// The interface toolkit's shader (drawn by platform/ui's UiRenderer, in the same contexts).
const ShaderSource& InterfaceSource();
std::string Prefix(bool es);

// Compiles and links one program in the current context. On failure returns 0 and sets `error`
// to "shader 'NAME' (vertex|fragment|link): LOG". `break_it` plants a syntax error (tests);
// `defines` are more lines after the variant's own (`#define FEW_SHADOW_TAPS` for software
// rasterisers).
GLuint BuildProgram(const ShaderSource& source, bool es, std::string& error, bool break_it = false,
                    const char* defines = "");

}  // namespace platform::gl
