#pragma once
// A level of Hop: the framework's level object, which also hands the level's own processor to
// the game manager whenever the level is shown (as a game with levels of different kinds would).
#include "CHopProcessor.h"
#include "app/CLevelObject.h"
#include "platform/core/Object.h"

class CHopLevel : public CLevelObject {
  DP_COMPONENT(CHopLevel)

  platform::Ref<CHopProcessor> Processor;

  template <class V>
  void Visit(V& v) {
    CLevelObject::Visit(v);
    v("Processor", Processor);
  }

  void MakeActive(CGameManagerBase& game_manager) override;
};
