#include "motion/Movement.h"

#include "foundation/CTime.h"
#include "platform/core/Transform.h"

void Movement::Update() {
  platform::Transform& t = GetTransform();
  t.SetPosition(t.Position() + movementVector * CTime::GetInstance().GetDeltaTime());
}

bool Movement::ForecastWorldPose(float seconds_ahead, Vec3& position, glm::quat& rotation) const {
  position = GetTransform().Position() + movementVector * seconds_ahead;
  rotation = GetTransform().Rotation();
  return true;
}
