#pragma once
// The gameplay of a level. The game manager calls these hooks in a fixed order (start, then each
// running frame's pointer hooks and RunLevel, then the ending hooks); every one does nothing here.
#include "platform/core/Component.h"

class CLevelProcessorBase : public platform::Component {
  DP_COMPONENT(CLevelProcessorBase)

  void Awake() override {}
  virtual void StartLevel() {}
  virtual void RunLevel() {}
  virtual void EndLevel() {}
  virtual void LevelEndingStarted() {}
  virtual void OnMouseDownStart() {}
  virtual void OnMouseDown() {}
  virtual void OnMouseUp() {}
  virtual void ReturnedToMainMenu() {}
  virtual void OnRestartEntered() {}
};
