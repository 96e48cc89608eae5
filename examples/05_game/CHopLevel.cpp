#include "CHopLevel.h"

#include "app/CGameManagerBase.h"
#include "platform/core/Log.h"

void CHopLevel::MakeActive(CGameManagerBase& game_manager) {
  CLevelObject::MakeActive(game_manager);
  if (!Processor) {
    platform::Log::Error("CHopLevel: Processor is not assigned!");
    return;
  }
  game_manager.LevelProcessor = Processor;
}
