#pragma once
// A course obstacle that moves by itself: it turns, slides across the course, bobs up and down,
// or swings like a bat about the course direction.
#include <vector>

#include "disc/EObstacleType.h"
#include "foundation/Types.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

class CObstacle : public platform::Component {
  DP_COMPONENT(CObstacle)

  EObstacleType ObstacleType = EObstacleType::Rotatable;
  std::vector<platform::Ref<platform::SceneObject>> ActiveWayPoints;  // two points along the course
  Vec3 MoveAxis{0.0f};
  Vec3 InitialPosition{0.0f};
  float MaximumMoveDistanceMeter = 0.2f;
  bool IsMoveDirectionRight = false;
  bool IsMoveDirectionUp = false;
  float MoveDeltaMeterPerSec = 0.5f;
  float RotationDeltaRateAnglePerSec = 90.0f;
  bool AimTurnDirectionDown = true;
  float HitableObjectTurnDegree = 0.0f;
  Vec3 ActiveWayForwardDir{0.0f};

  template <class V>
  void Visit(V& v) {
    v("ObstacleType", ObstacleType);
    v("ActiveWayPoints", ActiveWayPoints);
  }

  void Start() override;
  void Update() override { ObjectTypeStateMachine(); }

  void AdjustMoxeAxis();
  void FindActiveWayForwardDirection();
  void ObjectTypeStateMachine();
  void Rotate();
  void MoveHorizontal();
  void MoveVertical();
  void HitRight();
  void HitLeft();

 private:
  Vec3 CourseDirection() const;
  void Swing(float rate);
};
