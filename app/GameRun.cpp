#include "app/GameRun.h"

#include "platform/core/World.h"

namespace game {

GameRun::GameRun(const GameOptions& options, platform::World& world, platform::RenderSystem& renderer,
                 platform::Resources& resources, std::filesystem::path assets)
    : options_(options), world_(world), renderer_(renderer), resources_(resources), assets_(std::move(assets)) {}

GameRun::~GameRun() { RemoveSystems(); }

platform::FrameSystem& GameRun::AddSystem(std::unique_ptr<platform::FrameSystem> system) {
  platform::FrameSystem& added = *system;
  systems_.push_back(std::move(system));
  world_.AddSystem(added);
  return added;
}

void GameRun::RemoveSystems() {
  for (auto it = systems_.rbegin(); it != systems_.rend(); ++it) world_.RemoveSystem(**it);
  systems_.clear();
}

}  // namespace game
