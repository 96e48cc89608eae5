#pragma once
// The game's level manager: the framework's as it stands.
#include "app/CLevelManagerBase.h"

class CProductSpecificLevelManager : public CLevelManagerBase {
  DP_COMPONENT(CProductSpecificLevelManager)

  void Awake() override { CLevelManagerBase::Awake(); }
};
