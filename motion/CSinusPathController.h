#pragma once
// An arc from one point to another: the object travels the straight line From -> To at
// SpeedMetersPerSec while rising HeightMeter x sin(pi t) above it, in physics steps, and the
// completion callback runs when it lands. A disc put back on the course flies this way.
#include "foundation/Types.h"
#include "motion/IMotionForecast.h"
#include "platform/core/Component.h"
#include "ui/anim/CDelegate.h"

using OnSinusPathCompletedDelegate = CDelegate<platform::SceneObject&>;

class CSinusPathController final : public platform::Component, public IMotionForecast {
  DP_COMPONENT(CSinusPathController)

  Vec3 From{0.0f};
  Vec3 To{0.0f};
  float HeightMeter = 0.0f;
  float SpeedMetersPerSec = 20.0f;
  bool StartRescue = false;  // moving
  OnSinusPathCompletedDelegate OnSinusPathCompleted;
  float DistanceMeter = 0.0f;
  float ParametricDist = 0.0f;  // progress, 0..1

  template <class V>
  void Visit(V& v) {
    v("From", From);
    v("To", To);
    v("HeightMeter", HeightMeter);
    v("SpeedMetersPerSec", SpeedMetersPerSec);
  }

  // Starts the arc. The progress is not reset: a new arc starts at 0 only after the caller sets
  // ParametricDist.
  void SetParams(Vec3 from, Vec3 to, float speed_meter_per_sec, float height_meter);

  void FixedUpdate() override;

  // Where the arc will have taken the object; false when it is not flying.
  bool ForecastWorldPose(float seconds_ahead, Vec3& position, glm::quat& rotation) const override;

 private:
  // The progress made in `dt` seconds. An arc of no length is over at once (0 / 0 would pose the
  // object at not-a-number).
  float Advance(float progress, float dt) const;
  Vec3 Place(float progress) const;
};
