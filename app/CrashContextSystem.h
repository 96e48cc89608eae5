#pragma once
// Keeps the crash reporter told of where the run stands: the scene that is loaded and the level
// being played, so a crash report can say them. It looks once a frame and formats a text only
// when either changes.
#include <string>

#include "platform/core/World.h"

namespace game {

class CrashContextSystem final : public platform::FrameSystem {
 public:
  void EndFrame(platform::World& world) override;

 private:
  int scene_ = -2;
  int level_number_ = -1;
  const void* level_object_ = nullptr;
};

}  // namespace game
