#include "motion/CConstantVelocityController.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void CConstantVelocityController::Awake() { mRigidbody = GetSceneObject().GetComponent<platform::RigidBody>(); }

bool CConstantVelocityController::InWindow(float elapsed) const {
  return elapsed > 5.0f * platform::Time::FixedDeltaTime() && elapsed <= UpdateTimeSec;
}

void CConstantVelocityController::FixedUpdate() {
  platform::RigidBody* rb = mRigidbody.Get();
  if (rb && InWindow(platform::Time::Now() - SetTime)) rb->SetVelocity(ConstantVelocity);
}

bool CConstantVelocityController::ForecastWorldPose(float seconds_ahead, Vec3& position, glm::quat& rotation) const {
  const float e = platform::Time::Now() - SetTime;
  if (!mRigidbody || !InWindow(e) || !InWindow(e + seconds_ahead)) return false;
  position = GetTransform().Position() + ConstantVelocity * seconds_ahead;
  rotation = GetTransform().Rotation();
  return true;
}
