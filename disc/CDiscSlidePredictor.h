#pragma once
// Where a thrown disc will stop. On flat ground a sliding disc loses speed to its body's linear
// drag d (per second) and to the ground's friction, a steady deceleration a = mu g:
//   dv/dt = -a - d v,  so  v(t) = (v0 + a/d) e^(-d t) - a/d  until it stops at T = ln(1 + d v0 / a) / d
// (with no drag, v = v0 - a t). That is the way the physics moves it: drag scales the velocity by
// 1 / (1 + d dt) each step and friction takes mu g dt from it, which the continuous form matches
// to about a per cent at the game's step. The prediction knows nothing of walls, discs, coins or
// slopes: it is where an unobstructed throw ends.
//
// One place for every planner and hint that needs it: the autoplay's choice of launch speed, the
// coins that glow near the stop while aiming, and a slide line drawn while dragging.
#include "foundation/Types.h"

namespace platform {
class SceneObject;
}

class CDiscSlidePredictor {
 public:
  float DragPerSec = 1.0f;                // the disc body's linear drag
  float FrictionDecelMeterPerSec2 = 0.3f * 9.81f;  // friction coefficient times gravity

  // The disc template's feel (drag 1/s, friction 0.3 on ground of 0.3, gravity 9.81).
  CDiscSlidePredictor() = default;
  CDiscSlidePredictor(float drag_per_sec, float friction_decel) : DragPerSec(drag_per_sec), FrictionDecelMeterPerSec2(friction_decel) {}
  // Read from a disc's rigid body and collider and the ground's collider (contacts average the two
  // frictions) under the physics world's gravity; what is missing keeps the template's value.
  static CDiscSlidePredictor ForDisc(const platform::SceneObject& disc, const platform::SceneObject* ground);

  // Seconds until a disc launched at `speed` m/s stops.
  float StopTime(float speed) const;
  // Metres slid by then.
  float SlideDistance(float speed) const;
  // Metres slid in the first `seconds` (the whole slide once it has stopped).
  float DistanceAfter(float speed, float seconds) const;
  // The launch speed that slides `distance` metres, within [min_speed, max_speed].
  float SpeedForDistance(float distance, float min_speed, float max_speed) const;
  // Where a disc at `start` launched with `launch_velocity` comes to rest on open ground (the
  // velocity's height is ignored; the stop keeps the start's height).
  Vec3 PredictStopPoint(Vec3 start, Vec3 launch_velocity) const;
  // Where it is `seconds` after the launch.
  Vec3 PredictPosition(Vec3 start, Vec3 launch_velocity, float seconds) const;
};
