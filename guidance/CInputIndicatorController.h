#pragma once
// Walks a hand object along a path of waypoint objects, one leg after another, and starts again
// from the first when it has reached the last. A leg takes TotalAnimTimeSec / the number of
// waypoints (so a pass takes (n - 1) / n of the budget); the hand reaches a waypoint when it is
// within 0.1 of it. A budget of 0 puts the hand on each leg's end at once.
#include <vector>

#include "foundation/CTickTock.h"
#include "foundation/Types.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

class CInputIndicatorController final : public platform::Component {
  DP_COMPONENT(CInputIndicatorController)
 public:
  // At least two.
  std::vector<platform::Ref<platform::SceneObject>> WayPoints;
  float TotalAnimTimeSec = 1.5f;
  platform::Ref<platform::SceneObject> HandIndicator;

  template <class V>
  void Visit(V& v) {
    v("WayPoints", WayPoints);
    v("TotalAnimTimeSec", TotalAnimTimeSec);
    v("HandIndicator", HandIndicator);
  }

  void Start() override;
  void Update() override;

  int GetTargetWayPointIndex() const { return TargetWayPointIndex; }
  float GetLerpTimeSec() const { return LerpTimeSec; }

 private:
  // The path is usable: enough waypoints, all there, and a hand to move (reported once if not).
  bool Usable();
  Vec3 WayPointPosition(int index) const;

  int TargetWayPointIndex = 1;
  Vec3 TargetPos{0.0f};
  CTickTock LerpTimer;
  float LerpTimeSec = 0.0f;
  bool Reported = false;
};
