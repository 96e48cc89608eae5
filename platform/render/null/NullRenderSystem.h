#pragma once
// The renderer that draws nothing: no window, no GL. The camera rig and particles still run and
// overlay layers are still asked to draw (into a canvas that drops everything), so logic behaves
// as it does on screen; the stats count what would have been drawn.
#include <string>

#include "platform/render/RenderSystem.h"

namespace platform {

class NullRenderSystem final : public RenderSystem {
 public:
  // `why` says how it came to be chosen, for Description().
  explicit NullRenderSystem(const std::string& why = "asked for");
  const char* BackendName() const override { return "null"; }

 protected:
  void DrawFrame(World& world) override;
};

}  // namespace platform
