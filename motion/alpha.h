#pragma once
// A marker component with no behaviour; scenes may carry it.
#include "platform/core/Component.h"

class alpha final : public platform::Component {
  DP_COMPONENT(alpha)
  template <class V>
  void Visit(V&) {}
};
