#pragma once
// Placed in every game scene: on creation it restarts the game clock and rebuilds the observer
// bus, so each scene starts from time 0 with empty subjects and no subscriptions left over.
#include "platform/core/Component.h"

class CSubjectCreator : public platform::Component {
  DP_COMPONENT(CSubjectCreator)

  // Keys 1..256 all get a subject, twice the declared key range, so a game key never misses one.
  static constexpr int CreatedSubjectCount = 256;

  void Awake() override;
};
