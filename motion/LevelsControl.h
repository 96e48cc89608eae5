#pragma once
// A marker component with no behaviour; scenes may carry it.
#include "platform/core/Component.h"

class LevelsControl final : public platform::Component {
  DP_COMPONENT(LevelsControl)
  template <class V>
  void Visit(V&) {}
};
