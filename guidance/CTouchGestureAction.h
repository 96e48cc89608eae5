#pragma once
// One timed step of a gesture tutorial, authored as data (see docs/tutorials.md).
#include <string>

#include "foundation/Types.h"
#include "guidance/ETouchGestureActionType.h"

struct CTouchGestureAction {
  ETouchGestureActionType ActionType = ETouchGestureActionType::None;
  // Viewport fractions: (0, 0) bottom-left, (1, 1) top-right.
  Vec2 Position{0.5f, 0.5f};
  Vec2 Scale{1.0f, 1.0f};
  float Alpha = 1.0f;
  // Seconds; 0 or less completes the step at once.
  float Duration = 1.0f;
  std::string OverrideText;

  template <class V>
  void Visit(V& v) {
    v("ActionType", ActionType);
    v("Position", Position);
    v("Scale", Scale);
    v("Alpha", Alpha);
    v("Duration", Duration);
    v("OverrideText", OverrideText);
  }
};
