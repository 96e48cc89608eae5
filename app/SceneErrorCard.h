#pragma once
// A scene that fails to load must not leave the player looking at an empty world: this shows a
// card naming the scene and what is wrong with it, and makes the run end with exit code 1 (the
// fault is also on the diagnostics log as "scene 'X' failed to load: ...").
#include <string>

#include "platform/core/World.h"

namespace game {

class SceneErrorCard final : public platform::FrameSystem {
 public:
  void SceneLoadFailed(platform::World& world, const std::string& scene, const std::string& what) override;
  int Failures() const { return failures_; }

 private:
  int failures_ = 0;
};

}  // namespace game
