/*
 * Performs one of several motions, picked by ObstacleType, one step per Update. Start stores the
 * starting position and takes both the sideways axis and the forward direction from the way
 * points, so every type needs two usable points, even one that only rotates. The slide and the bob
 * compare the position with the starting one, the swings add up their own angle, and direction
 * flags carry the heading from frame to frame.
 */
#include "disc/CObstacle.h"

#include <stdexcept>

#include <glm/geometric.hpp>

#include "platform/core/Time.h"

namespace {
constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
}

// Gives the unit vector from the first way point to the second; further points are ignored. The
// length is tested before normalize because a zero length cannot be normalized.
Vec3 CObstacle::CourseDirection() const {
  if (ActiveWayPoints.size() < 2 || !ActiveWayPoints[0] || !ActiveWayPoints[1])
    throw std::logic_error("CObstacle on '" + GetSceneObject().Path() + "': field 'ActiveWayPoints' needs two points");
  const Vec3 d = ActiveWayPoints[1]->GetTransform().Position() - ActiveWayPoints[0]->GetTransform().Position();
  if (glm::length(d) < 1e-4f)
    throw std::logic_error("CObstacle on '" + GetSceneObject().Path() + "': field 'ActiveWayPoints' holds two points at the same place");
  return glm::normalize(d);
}

void CObstacle::Start() {
  // Set before the calls that can throw; if one does, MoveAxis and ActiveWayForwardDir stay zero,
  // which Swing checks for.
  InitialPosition = GetTransform().Position();
  AdjustMoxeAxis();
  FindActiveWayForwardDirection();
}

void CObstacle::AdjustMoxeAxis() { MoveAxis = glm::cross(CourseDirection(), kUp); }

void CObstacle::FindActiveWayForwardDirection() { ActiveWayForwardDir = CourseDirection(); }

void CObstacle::ObjectTypeStateMachine() {
  switch (ObstacleType) {
    case EObstacleType::Rotatable: Rotate(); break;
    case EObstacleType::MoveableHorizontal: MoveHorizontal(); break;
    case EObstacleType::MoveableVertical: MoveVertical(); break;
    case EObstacleType::HitableLeft: HitRight(); break;
    case EObstacleType::HitableRight: HitLeft(); break;
    default: break;
  }
}

void CObstacle::Rotate() {
  GetTransform().Rotate(kUp, RotationDeltaRateAnglePerSec * platform::Time::DeltaTime(), platform::Space::World);
}

void CObstacle::MoveHorizontal() {
  const float c = glm::dot(InitialPosition, MoveAxis);
  const float along = glm::dot(GetTransform().Position(), MoveAxis);
  if (IsMoveDirectionRight && along > c + MaximumMoveDistanceMeter) {
    IsMoveDirectionRight = false;
  } else if (!IsMoveDirectionRight && along < c - MaximumMoveDistanceMeter) {
    IsMoveDirectionRight = true;
  }
  // Overwritten on each step, so a value set from outside has no effect on the speed.
  MoveDeltaMeterPerSec = IsMoveDirectionRight ? 0.5f : -0.5f;
  GetTransform().Translate(MoveAxis * MoveDeltaMeterPerSec * platform::Time::DeltaTime(), platform::Space::Self);
}

void CObstacle::MoveVertical() {
  const float h = GetTransform().Position().y;
  const float h0 = InitialPosition.y;
  // The bob stays on the upper side of the start: from h0 = 1 with a distance of 0.2 it rises
  // until above 1.2, then falls back to 1. The flag starts false, and the <= below turns the
  // obstacle upwards on its first step.
  if (IsMoveDirectionUp && h > h0 + MaximumMoveDistanceMeter) {
    IsMoveDirectionUp = false;
  } else if (!IsMoveDirectionUp && h <= h0) {
    IsMoveDirectionUp = true;
  }
  MoveDeltaMeterPerSec = IsMoveDirectionUp ? 0.5f : -0.5f;
  GetTransform().Translate(kUp * MoveDeltaMeterPerSec * platform::Time::DeltaTime(), platform::Space::Self);
}

void CObstacle::Swing(float rate) {
  // Without a course direction (its set-up was refused) there is no axis to swing about.
  if (ActiveWayForwardDir == Vec3(0.0f)) return;
  const float dt = platform::Time::DeltaTime();
  // The counted angle and the real rotation must change by the same amount, since the limits are
  // tested on the count alone.
  HitableObjectTurnDegree += dt * rate;
  GetTransform().RotateAround(GetTransform().Position(), ActiveWayForwardDir, rate * dt);
}

// Swings between 0 and 90 degrees at 90 degrees a second. The reversed rate applies in the same
// frame as the limit: at 90.5 with a 0.02 s frame the angle goes to 88.7.
void CObstacle::HitRight() {
  float rate;
  if (AimTurnDirectionDown) {
    rate = 90.0f;
    if (HitableObjectTurnDegree >= 90.0f) {
      AimTurnDirectionDown = false;
      rate = -90.0f;
    }
  } else {
    rate = -90.0f;
    if (HitableObjectTurnDegree <= 0.0f) {
      AimTurnDirectionDown = true;
      rate = 90.0f;
    }
  }
  Swing(rate);
}

// Mirror image of HitRight, between 0 and -90 degrees.
void CObstacle::HitLeft() {
  float rate;
  if (AimTurnDirectionDown) {
    rate = -90.0f;
    if (HitableObjectTurnDegree <= -90.0f) {
      AimTurnDirectionDown = false;
      rate = 90.0f;
    }
  } else {
    rate = 90.0f;
    if (HitableObjectTurnDegree >= 0.0f) {
      AimTurnDirectionDown = true;
      rate = -90.0f;
    }
  }
  Swing(rate);
}
