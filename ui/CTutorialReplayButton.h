#pragma once
// The menu's "how to play" button: ReplayTutorial() forgets that the first-launch tutorial was seen
// (its flag in settings.db back to 0) and starts play, so the tutorial plays at once.
#include <string>

#include "platform/core/Component.h"
#include "ui/CFirstLaunchTutorial.h"

class CTutorialReplayButton final : public platform::Component {
  DP_COMPONENT(CTutorialReplayButton)
 public:
  std::string SeenKey = CFirstLaunchTutorial::kSeenKey;
  // Start play after the flag is cleared (else the tutorial waits for the next start).
  bool StartPlay = true;

  template <class V>
  void Visit(V& v) {
    v("SeenKey", SeenKey);
    v("StartPlay", StartPlay);
  }

  void ReplayTutorial();
};
