#pragma once
// A group of coins that spin out of step: each coin child starts a phase step further round.
#include <vector>

#include "disc/CCoin.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class CCoinGroup : public platform::Component {
  DP_COMPONENT(CCoinGroup)

  float CoinPhaseAngleDeg = 15.0f;
  std::vector<platform::Ref<CCoin>> Coins;  // made empty on creation; not filled

  template <class V>
  void Visit(V& v) {
    v("CoinPhaseAngleDeg", CoinPhaseAngleDeg);
  }

  void Awake() override;
};
