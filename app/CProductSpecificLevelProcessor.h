#pragma once
// A level processor for trying the flow without gameplay: each press throws a cube from the
// camera towards the pointer, and ten seconds after the start the level is won or lost at random.
#include "app/CLevelProcessorBase.h"
#include "foundation/CTickTock.h"

class CProductSpecificLevelProcessor : public CLevelProcessorBase {
  DP_COMPONENT(CProductSpecificLevelProcessor)

  CTickTock Timer;

  void StartLevel() override { Timer = CTickTock(); }
  void OnMouseDownStart() override;
  void RunLevel() override;
};
