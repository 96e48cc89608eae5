#pragma once
// Constant drift: the object moves by movementVector every second, in world axes.
#include "foundation/Types.h"
#include "motion/IMotionForecast.h"
#include "platform/core/Component.h"

class Movement final : public platform::Component, public IMotionForecast {
  DP_COMPONENT(Movement)

  Vec3 movementVector{0.0f};  // metres per second

  template <class V>
  void Visit(V& v) {
    v("movementVector", movementVector);
  }

  void Update() override;
  bool ForecastWorldPose(float seconds_ahead, Vec3& position, glm::quat& rotation) const override;
};
