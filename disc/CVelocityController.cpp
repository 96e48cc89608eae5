/*
 * Applies a single corrective push to a rigid body. SetVelocity stores the target and restarts the
 * time window, and FixedUpdate does the work, with ReachedTargetSpeed carrying the result to the
 * next step.
 */
#include "disc/CVelocityController.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

void CVelocityController::Start() { mRigidbody = GetSceneObject().GetComponent<platform::RigidBody>(); }

bool CVelocityController::IsOffTarget(Vec3 target, float speed) {
  const double target_speed = glm::length(target);
  // For a target speed of 10 the band is 0.5: a speed of 9.4 is off target, 9.6 is not.
  return target_speed * 0.05 < std::fabs(target_speed - static_cast<double>(speed));
}

void CVelocityController::SetVelocity(Vec3 target_vel, float control_time_sec) {
  TargetVelocity = target_vel;
  ControlDurationSec = control_time_sec;
  ControlStartTime = platform::Time::Now();
  ReachedTargetSpeed = false;
  Enabled = true;
  // A throw may come before this component's first frame.
  if (!mRigidbody) mRigidbody = GetSceneObject().GetComponent<platform::RigidBody>();
  SetEnabled(true);
}

void CVelocityController::FixedUpdate() {
  if (!Enabled) return;
  if (ReachedTargetSpeed) {
    SetEnabled(false);
    return;
  }
  platform::RigidBody* rb = mRigidbody.Get();
  if (!rb) return;
  const Vec3 velocity = rb->Velocity();
  const float speed = glm::length(velocity);
  if (platform::Time::Now() - ControlStartTime > ControlDurationSec) return;
  // A kinematic body gets no push and is tried again on the next step while the window lasts.
  if (IsOffTarget(TargetVelocity, speed) && !rb->IsKinematic()) {
    const float mass = rb->Mass();
    // Mass times velocity change over one step: 2 kg from rest to 3 m/s in 0.02 s takes 300 N.
    rb->AddForce((mass * TargetVelocity - mass * velocity) / platform::Time::FixedDeltaTime(),
                 platform::ForceMode::Force);
    ReachedTargetSpeed = true;
  }
}
