#include "motion/CObjectMover.h"

#include <cmath>

#include "foundation/CTime.h"
#include "motion/ForecastSteps.h"
#include "platform/core/Transform.h"

float CObjectMover::Step(State& s, float max_distance, float dt) {
  if (s.turn) {
    s.turn = false;
    s.covered = 0.0f;
    s.speed = -s.speed;
  }
  s.covered += dt * std::abs(s.speed);
  s.turn = max_distance <= s.covered;
  return s.speed * dt;
}

void CObjectMover::Update() {
  State s{MoveDeltaMeterPerSec, IsDirectionChange, DistanceCoveredMeter};
  const float moved = Step(s, MaximumMoveDistanceMeter, CTime::GetInstance().GetDeltaTime());
  MoveDeltaMeterPerSec = s.speed;
  IsDirectionChange = s.turn;
  DistanceCoveredMeter = s.covered;
  GetTransform().Translate(MovementAxis * moved, platform::Space::World);
}

bool CObjectMover::ForecastWorldPose(float seconds_ahead, Vec3& position, glm::quat& rotation) const {
  const ForecastSteps steps = StepsAhead(seconds_ahead);
  State s{MoveDeltaMeterPerSec, IsDirectionChange, DistanceCoveredMeter};
  float along = 0.0f;
  for (int i = 0; i < steps.count; ++i) along += Step(s, MaximumMoveDistanceMeter, steps.dt);
  position = GetTransform().Position() + MovementAxis * along;
  rotation = GetTransform().Rotation();
  return true;
}
