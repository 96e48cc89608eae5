#include "motion/CHommingGuidance.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "foundation/CMath.h"
#include "foundation/CTime.h"
#include "platform/core/Transform.h"

void CHommingGuidance::Init() {
  mRigidBody = GetSceneObject().GetComponent<platform::RigidBody>();
  const float len = glm::length(LaunchDirection);
  Dir = len > 0.0f ? LaunchDirection / len : GetTransform().Forward();
  CurrRotationRateDeg = RotationRateDegPerSec;
  if (ShouldUseUserAngularVel)
    if (platform::RigidBody* rb = mRigidBody.Get()) {
      const Vec3 w = AngularVelOfObjectDegPerSec * 0.017453292f;
      rb->SetMaxAngularVelocity(glm::length(w));
      rb->SetAngularVelocity(w);
    }
  Timer = CTickTock();
  Initialised = true;
}

float CHommingGuidance::HeadingError(const Vec3& dir, const Vec3& to, Vec3& axis) {
  const float to_len = glm::length(to);
  if (!(to_len > 0.0f)) {
    axis = Vec3(0.0f, 1.0f, 0.0f);
    return 0.0f;
  }
  const Vec3 c = glm::cross(dir, to);
  const float c_len = glm::length(c);
  if (c_len > 1e-6f * to_len) {
    axis = c / c_len;
    return CMath::AngleBetweenVectors360(dir, to / to_len, axis);
  }
  // Along the flight line: straight ahead needs no turn; straight behind, any square axis will do.
  Vec3 side = glm::cross(dir, Vec3(0.0f, 1.0f, 0.0f));
  if (glm::length(side) < 1e-6f) side = glm::cross(dir, Vec3(1.0f, 0.0f, 0.0f));
  axis = glm::normalize(side);
  return glm::dot(dir, to) >= 0.0f ? 0.0f : 180.0f;
}

void CHommingGuidance::Update() {
  if (GuidanceEnabled && Initialised) Steer(CTime::GetInstance().GetDeltaTime());
}

void CHommingGuidance::Steer(float dt) {
  platform::SceneObject* target = Target.Get();
  if (!target) return;  // nothing to home on: the body flies on as it is
  const Vec3 v = target->GetTransform().Position() - GetTransform().Position();
  const float dist = glm::length(v);
  TimeToReachSec = MaxSpeed > 0.0f ? dist / MaxSpeed : 0.0f;

  Vec3 axis;
  const float angle = HeadingError(Dir, v, axis);
  SumOfErrorDeg += angle;
  if (dist > 5.0f && angle < 1.0f) CurrRotationRateDeg = RotationRateWhenCloseToTargetDegPerSec;

  float turn = angle * Kp;
  if (dt > 0.0f && std::abs(turn / dt) > CurrRotationRateDeg) turn = CurrRotationRateDeg * dt;
  Dir = glm::normalize(CMath::RotateVec(Dir, axis, turn));
  if (platform::RigidBody* rb = mRigidBody.Get()) rb->SetVelocity(Dir * MaxSpeed);
  if (!ShouldUseUserAngularVel) GetTransform().SetForward(Dir);

  if (Timer.Tock() > 0.5f) {
    SumOfErrorDeg += angle;
    if (SumOfErrorDeg > TargetMissSumOfErrorLimit) {
      IsMissed = true;
      GuidanceEnabled = false;
      if (platform::RigidBody* rb = mRigidBody.Get()) rb->SetUseGravity(true);
    }
  }
}
