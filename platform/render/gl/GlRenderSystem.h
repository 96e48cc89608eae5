#pragma once
// The OpenGL backend (internal; made through CreateRenderSystem).
#include <memory>
#include <string>

#include "platform/render/RenderSystem.h"

namespace platform::gl {

// Tries the window (or the offscreen driver) as `options` asks and falls back from a window to
// the offscreen driver. nullptr with `why_not` naming every failure when no GL renderer starts.
std::unique_ptr<RenderSystem> CreateGlRenderSystem(const RenderSystemOptions& options, std::string& why_not);

// Compiles and links every shader in the current context, as GLSL ES 3.00 when `es`; returns
// the failures ("shader 'NAME' (stage): log"), empty when all build.
std::vector<std::string> CheckAllShaders(bool es);

}  // namespace platform::gl
