#pragma once
// A place for scene-wide references: it only publishes itself.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class CGlobals : public platform::Component {
  DP_COMPONENT(CGlobals)

  static platform::Ref<CGlobals> Instance;

  void Awake() override { Instance = this; }
};

inline platform::Ref<CGlobals> CGlobals::Instance;
