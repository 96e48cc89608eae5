#pragma once
// Ping-pong translation along an axis: the object slides MaximumMoveDistanceMeter one way at
// |MoveDeltaMeterPerSec|, turns in the frame after it has covered that much (overshooting by at
// most one frame's travel) and slides the same back, for ever.
#include "foundation/Types.h"
#include "motion/IMotionForecast.h"
#include "platform/core/Component.h"

class CObjectMover final : public platform::Component, public IMotionForecast {
  DP_COMPONENT(CObjectMover)

  float MoveDeltaMeterPerSec = 0.1f;  // its sign flips at each end
  float MaximumMoveDistanceMeter = 0.3f;
  Vec3 MovementAxis{0.0f};
  bool IsDirectionChange = false;
  float DistanceCoveredMeter = 0.0f;

  template <class V>
  void Visit(V& v) {
    v("MoveDeltaMeterPerSec", MoveDeltaMeterPerSec);
    v("MaximumMoveDistanceMeter", MaximumMoveDistanceMeter);
    v("MovementAxis", MovementAxis);
  }

  void Update() override;

  // Follows the rule forward in frames of the current frame time.
  bool ForecastWorldPose(float seconds_ahead, Vec3& position, glm::quat& rotation) const override;

 private:
  struct State {
    float speed;
    bool turn;
    float covered;
  };
  // One frame of the rule; returns the signed distance moved along the axis.
  static float Step(State& s, float max_distance, float dt);
};
