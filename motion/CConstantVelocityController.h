#pragma once
// Holds a rigid body's velocity at ConstantVelocity during a window of game time: from a little
// after SetTime (five physics steps, so a launch can take effect first) until UpdateTimeSec after
// it. Outside the window the body moves as physics has it.
#include "foundation/Types.h"
#include "motion/IMotionForecast.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/physics/RigidBody.h"

class CConstantVelocityController final : public platform::Component, public IMotionForecast {
  DP_COMPONENT(CConstantVelocityController)

  Vec3 ConstantVelocity{0.0f};
  float SetTime = 0.0f;  // seconds of game time; set by whoever starts the window
  float UpdateTimeSec = 0.0f;
  platform::Ref<platform::RigidBody> mRigidbody;

  template <class V>
  void Visit(V& v) {
    v("ConstantVelocity", ConstantVelocity);
    v("SetTime", SetTime);
    v("UpdateTimeSec", UpdateTimeSec);
  }

  void Awake() override;
  void FixedUpdate() override;

  // The held velocity carried forward while the whole span lies inside the window; false
  // otherwise (physics decides there).
  bool ForecastWorldPose(float seconds_ahead, Vec3& position, glm::quat& rotation) const override;

 private:
  bool InWindow(float elapsed) const;
};
