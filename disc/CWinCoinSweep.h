#pragma once
// At the win, the coins still lying on the course lift off and home into the scoring disc, where
// the disc collects each one as it would on the course (its +10 label flies to the counter and the
// stored total grows when the label lands); a coin that misses falls off the course and is not
// counted. The level's win is declared once the sweep is over.
#include <vector>

#include "foundation/CTickTock.h"
#include "foundation/Types.h"
#include "motion/CHommingGuidance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

class CWinCoinSweep final : public platform::Component {
  DP_COMPONENT(CWinCoinSweep)

  float MaxSpeed = 11.0f;                    // metres per second
  float RotationRateDegPerSec = 260.0f;      // the homing's turn-rate limit
  float CloseRotationRateDegPerSec = 140.0f;  // once aligned while still far
  float LaunchElevationDeg = 40.0f;          // how steeply a coin lifts off
  float SpinDegPerSec = 720.0f;              // about the vertical, while it flies
  float MaxDurationSec = 3.5f;               // a coin still homing then gives up and falls
  float FallOffBelowY = -3.0f;               // a falling coin is gone below this height

  template <class V>
  void Visit(V& v) {
    v("MaxSpeed", MaxSpeed);
    v("RotationRateDegPerSec", RotationRateDegPerSec);
    v("CloseRotationRateDegPerSec", CloseRotationRateDegPerSec);
    v("LaunchElevationDeg", LaunchElevationDeg);
    v("SpinDegPerSec", SpinDegPerSec);
    v("MaxDurationSec", MaxDurationSec);
    v("FallOffBelowY", FallOffBelowY);
  }

  // Launches every active coin under `level_root` at `target`; the number launched.
  int Begin(platform::SceneObject& level_root, platform::SceneObject& target);
  bool IsRunning() const { return !Flying.empty(); }
  // Coins launched, collected on arrival and lost to a miss, since the last Begin.
  int Launched() const { return LaunchedCount; }
  int Missed() const { return MissedCount; }

  void Update() override;

 private:
  struct Flight {
    platform::Ref<platform::SceneObject> coin;
    platform::Ref<CHommingGuidance> guidance;
  };
  void Launch(platform::SceneObject& coin, platform::SceneObject& target);
  void Collect(platform::SceneObject& root, std::vector<platform::SceneObject*>& coins);

  std::vector<Flight> Flying;
  CTickTock Timer;
  int LaunchedCount = 0;
  int MissedCount = 0;
};
