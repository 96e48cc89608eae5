#pragma once
// What a game's `start` hook (GameSetup) works with: the run's options and world, made and wired,
// before the first scene is loaded.
#include <filesystem>
#include <memory>
#include <vector>

#include "app/GameOptions.h"

namespace platform {
class FrameSystem;
class RenderSystem;
class Resources;
class World;
}  // namespace platform

namespace game {

class GameRun {
 public:
  GameRun(const GameOptions& options, platform::World& world, platform::RenderSystem& renderer,
          platform::Resources& resources, std::filesystem::path assets);
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  const GameOptions& Options() const { return options_; }
  platform::World& GetWorld() const { return world_; }
  platform::RenderSystem& Renderer() const { return renderer_; }
  platform::Resources& GetResources() const { return resources_; }
  const std::filesystem::path& Assets() const { return assets_; }

  // Added to the world now, in this order after the framework's own systems; removed and
  // destroyed when the run ends, after the world has destroyed its objects.
  platform::FrameSystem& AddSystem(std::unique_ptr<platform::FrameSystem> system);
  // The game ends the run by itself (quits the world when it is done): a headless run without
  // --frames then runs until that instead of the default 600 frames.
  void SetEndsByItself() { ends_by_itself_ = true; }
  bool EndsByItself() const { return ends_by_itself_; }
  // The game builds its world itself (a sandbox): the build list is not loaded.
  void SkipBuildList() { skip_build_list_ = true; }
  bool BuildListSkipped() const { return skip_build_list_; }

  // Removes the game's systems from the world (the runtime calls it once the world is shut down).
  void RemoveSystems();

 private:
  const GameOptions& options_;
  platform::World& world_;
  platform::RenderSystem& renderer_;
  platform::Resources& resources_;
  std::filesystem::path assets_;
  std::vector<std::unique_ptr<platform::FrameSystem>> systems_;
  bool ends_by_itself_ = false;
  bool skip_build_list_ = false;
};

}  // namespace game
