#pragma once
// The gameplay of one level of Hop, a small game on the framework: every press makes the ball hop
// forward; reach the goal before the time runs out. The game manager calls the hooks of the level
// processor contract: StartLevel at the start, OnMouseDownStart on a press and RunLevel each
// running frame; the processor decides the verdict with SetEndGameState.
#include "foundation/CTickTock.h"
#include "foundation/Types.h"
#include "app/CLevelProcessorBase.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

class CHopProcessor : public CLevelProcessorBase {
  DP_COMPONENT(CHopProcessor)

  platform::Ref<platform::SceneObject> Ball;
  platform::Ref<platform::SceneObject> Goal;
  float HopMeter = 2.0f;
  float HopHeightMeter = 0.8f;
  float HopSec = 0.35f;
  float TimeLimitSec = 5.0f;

  template <class V>
  void Visit(V& v) {
    v("Ball", Ball);
    v("Goal", Goal);
    v("HopMeter", HopMeter);
    v("HopHeightMeter", HopHeightMeter);
    v("HopSec", HopSec);
    v("TimeLimitSec", TimeLimitSec);
  }

  void Awake() override;
  void StartLevel() override;
  void OnMouseDownStart() override;
  void RunLevel() override;

  int Hops() const { return hops_; }

 private:
  platform::Routine CrHop(Vec3 from);
  // The level's number as the player counts it.
  static int LevelNumber();

  Vec3 start_{0.0f};
  CTickTock timer_;
  platform::RoutineHandle hop_;
  int hops_ = 0;
  bool hopping_ = false;
};
