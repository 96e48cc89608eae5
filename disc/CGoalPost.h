#pragma once
// The goal post at the end of the course, drifting from side to side across the last segment.
#include "foundation/Types.h"
#include "platform/core/Component.h"

class CDiscLevelProcessor;

class CGoalPost : public platform::Component {
  DP_COMPONENT(CGoalPost)

  float MoveDistanceMeter = 0.2f;     // half-width of the drift
  float MoveDeltaMeterPerSec = 0.5f;  // drift speed
  Vec3 MoveAxis{0.0f};
  Vec3 InitialPosition{0.0f};
  bool IsMoveDirectionRight = false;

  template <class V>
  void Visit(V& v) {
    v("MoveDistanceMeter", MoveDistanceMeter);
    v("MoveDeltaMeterPerSec", MoveDeltaMeterPerSec);
  }

  void Start() override;
  void Update() override { MoveWithinRange(); }

  void AdjustMoxeAxis();
  void MoveWithinRange();

  // The processor of this goal post's own level (the one above it), else the published one.
  CDiscLevelProcessor* OwnProcessor() const;
};
