#pragma once
// Ping-pong rotation about a pivot: the object swings MaximumRotationDegree about RotationAxis
// through the pivot's position at |RotationDeltaAnglePerSec|, then the same back, for ever (a
// gate, a paddle, a swinging sign). Without a pivot it turns about its own position.
#include <glm/gtc/quaternion.hpp>

#include "foundation/Types.h"
#include "motion/IMotionForecast.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

class CObjectRotater final : public platform::Component, public IMotionForecast {
  DP_COMPONENT(CObjectRotater)

  platform::Ref<platform::SceneObject> PivotGameObject;
  float RotationDeltaAnglePerSec = 90.0f;  // degrees per second; its sign flips at each end
  float MaximumRotationDegree = 90.0f;
  Vec3 RotationAxis{0.0f};
  bool IsDirectionChanged = false;
  float RotatedDegree = 0.0f;

  template <class V>
  void Visit(V& v) {
    v("PivotGameObject", PivotGameObject);
    v("RotationDeltaAnglePerSec", RotationDeltaAnglePerSec);
    v("MaximumRotationDegree", MaximumRotationDegree);
    v("RotationAxis", RotationAxis);
  }

  void Start() override;
  void Update() override;

  // Follows the rule forward in frames of the current frame time, about the pivot where it is now.
  bool ForecastWorldPose(float seconds_ahead, Vec3& position, glm::quat& rotation) const override;

 private:
  struct State {
    float rate;
    bool changed;
    float rotated;
  };
  // One frame of the rule; returns the signed degrees to turn.
  static float Step(State& s, float max_degree, float dt);
  Vec3 Pivot() const;
};
