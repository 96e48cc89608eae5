#include "guidance/CInputIndicatorController.h"

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>

#include "platform/core/Log.h"

bool CInputIndicatorController::Usable() {
  bool ok = HandIndicator && WayPoints.size() >= 2;
  for (const auto& w : WayPoints) ok = ok && static_cast<bool>(w);
  if (!ok && !Reported) {
    Reported = true;
    platform::Log::DiagWarning("CInputIndicatorController on '" + GetSceneObject().Path() + "': needs a HandIndicator and at least two assigned WayPoints (has " +
                               std::to_string(WayPoints.size()) + "); the hand stays where it is");
  }
  return ok;
}

Vec3 CInputIndicatorController::WayPointPosition(int index) const {
  return WayPoints[static_cast<size_t>(index)]->GetTransform().Position();
}

void CInputIndicatorController::Start() {
  LerpTimer.Tick();
  TargetWayPointIndex = 1;
  if (!Usable()) return;
  HandIndicator->GetTransform().SetPosition(WayPointPosition(0));
  TargetPos = WayPointPosition(1);
}

void CInputIndicatorController::Update() {
  if (!Usable()) return;
  const int n = static_cast<int>(WayPoints.size());
  LerpTimeSec = TotalAnimTimeSec / static_cast<float>(n);
  platform::SceneObject& hand = *HandIndicator;
  if (glm::distance(hand.GetTransform().Position(), TargetPos) < 0.1f) {
    LerpTimer.Tick();
    TargetWayPointIndex += 1;
    if (TargetWayPointIndex >= n) TargetWayPointIndex = 1;
    TargetPos = WayPointPosition(TargetWayPointIndex);
  }
  // A leg of no time is over at once.
  const float t = LerpTimeSec > 0.0f ? std::clamp(LerpTimer.Tock() / LerpTimeSec, 0.0f, 1.0f) : 1.0f;
  const Vec3 from = WayPointPosition(TargetWayPointIndex - 1);
  hand.GetTransform().SetPosition(from + (TargetPos - from) * t);
}
