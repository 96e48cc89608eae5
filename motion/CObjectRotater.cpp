#include "motion/CObjectRotater.h"

#include <cmath>

#include "foundation/CTime.h"
#include "motion/ForecastSteps.h"
#include "platform/core/Transform.h"

float CObjectRotater::Step(State& s, float max_degree, float dt) {
  if (s.changed && s.rotated >= max_degree) {
    s.changed = false;
    s.rotated = 0.0f;
    s.rate = -s.rate;
  }
  s.rotated += dt * std::abs(s.rate);
  s.changed = max_degree <= s.rotated;
  return s.rate * dt;
}

Vec3 CObjectRotater::Pivot() const {
  if (platform::SceneObject* p = PivotGameObject.Get()) return p->GetTransform().Position();
  return GetTransform().Position();
}

void CObjectRotater::Start() { IsDirectionChanged = false; }

void CObjectRotater::Update() {
  State s{RotationDeltaAnglePerSec, IsDirectionChanged, RotatedDegree};
  const float turn = Step(s, MaximumRotationDegree, CTime::GetInstance().GetDeltaTime());
  RotationDeltaAnglePerSec = s.rate;
  IsDirectionChanged = s.changed;
  RotatedDegree = s.rotated;
  GetTransform().RotateAround(Pivot(), RotationAxis, turn);
}

bool CObjectRotater::ForecastWorldPose(float seconds_ahead, Vec3& position, glm::quat& rotation) const {
  const ForecastSteps steps = StepsAhead(seconds_ahead);
  State s{RotationDeltaAnglePerSec, IsDirectionChanged, RotatedDegree};
  float turned = 0.0f;
  for (int i = 0; i < steps.count; ++i) turned += Step(s, MaximumRotationDegree, steps.dt);
  const platform::Transform& t = GetTransform();
  position = t.Position();
  rotation = t.Rotation();
  const glm::quat q = platform::QuatAngleAxis(turned, RotationAxis);
  const Vec3 pivot = Pivot();
  position = pivot + q * (position - pivot);
  rotation = glm::normalize(q * rotation);
  return true;
}
