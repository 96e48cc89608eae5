#pragma once
// Turns a throw into a velocity. SetVelocity arms it; on the first physics step of its window
// that finds the body's speed more than 5 % off the target speed it adds the one-step force that
// brings the velocity exactly to the target, and on the following step it switches itself off.
#include "foundation/Types.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/physics/RigidBody.h"

class CVelocityController : public platform::Component {
  DP_COMPONENT(CVelocityController)

  bool Enabled = false;
  Vec3 TargetVelocity{0.0f};    // m/s
  float ControlDurationSec = 0.0f;
  platform::Ref<platform::RigidBody> mRigidbody;
  float ControlStartTime = 0.0f;  // game time of the last SetVelocity
  bool ReachedTargetSpeed = true;

  template <class V>
  void Visit(V& v) {
    v("Enabled", Enabled);
    v("TargetVelocity", TargetVelocity);
    v("ControlDurationSec", ControlDurationSec);
  }

  void Start() override;
  void FixedUpdate() override;

  void SetVelocity(Vec3 target_vel, float control_time_sec);

  // Whether a body moving at `speed` is far enough from `target` to need the push: more than 5 %
  // of the target speed off it (speeds only, compared in double precision).
  static bool IsOffTarget(Vec3 target, float speed);
};
