#pragma once
// A mover that follows a known rule can say where its object will be a little later. Planners
// (the autoplay player, aim hints) ask this instead of simulating the mover themselves, so a new
// kind of mover needs no change to them.
#include <glm/gtc/quaternion.hpp>

#include "foundation/Types.h"

class IMotionForecast {
 public:
  virtual ~IMotionForecast() = default;
  // The object's world position and rotation `seconds_ahead` from now, if nothing else disturbs
  // it. False when the rule cannot tell (not started, driven by a player, or over before then).
  virtual bool ForecastWorldPose(float seconds_ahead, Vec3& position, glm::quat& rotation) const = 0;
};
