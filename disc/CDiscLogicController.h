#pragma once
// The pass referee. It watches the disc selected last: while that disc moves it tests whether its
// path has crossed the line between the other discs (the pass); when the disc has come to rest it
// grades the pass (Good, Very Good, Great) by the distance from the launch point to where the path
// crossed the line, or punishes the miss; then it hands the disc back to the player.
#include <memory>
#include <vector>

#include "disc/CNetController.h"
#include "disc/EDiscState.h"
#include "disc/EPassState.h"
#include "foundation/CTickTock.h"
#include "foundation/Types.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

class CDisc;
class CDiscLevelProcessor;

class CDiscLogicController : public platform::Component {
  DP_COMPONENT(CDiscLogicController)

  static constexpr float Disc1UnitToCm = 0.2f;  // declared; not used
  std::shared_ptr<DiscList> AllDiscGameObjects;
  bool IsPassedBetweenOtherDiscs = false;
  platform::Ref<platform::SceneObject> SelectedDiscGameObject;
  EDiscState SelectedDiscState = EDiscState::Idle;
  bool IsMoved = false;
  bool CouldntPassedBetweenOtherDiscsOnStop = false;
  Vec3 ResultOfCrossProductBeforeMovement{0.0f};
  Vec3 ResultOfCrossProductAfterMovement{0.0f};
  Vec3 ResultOfCrossProductOnMoving{0.0f};
  CTickTock PassTimer;
  float PassingTimeSec = 0.0f;
  EPassState PassState = EPassState::Idle;
  Vec3 SelectedDiscPositionOnIdle{0.0f};
  Vec3 SelectedDiscPositionOnPassLine{0.0f};  // where the path crossed the line, this throw
  Vec3 SelectedDiscPosOnStop{0.0f};
  bool IsCrossProductChangeSign = false;
  Vec3 DiscPreviousPos{0.0f};

  void Start() override;
  void Update() override;

  void ChangeStates();
  // Positions of every disc except the selected one, in list order (into a reused buffer).
  const std::vector<Vec3>& FindOtherDiscObjectsPositions();
  void CheckIsPassedBetweenOtherDiscs();
  static bool AreLineSegmentsIntersectingDotProduct(Vec3 first_line_start, Vec3 first_line_end,
                                                    Vec3 second_line_start, Vec3 second_line_end);
  static bool IsPointsOnDifferentSides(Vec3 p1, Vec3 p2, Vec3 p3, Vec3 p4);
  // Where the segment from `b1` to `b2` meets the line through `a1` and `a2`, in the x-z plane;
  // y follows the b segment. Only meaningful for segments that cross.
  static Vec3 CrossingPoint(Vec3 a1, Vec3 a2, Vec3 b1, Vec3 b2);
  // The grade of a pass whose crossing point lies `dist` metres from the launch point.
  static EPassState GradeOfDistance(float dist);
  void CheckIsMoved();
  void CheckSelectedDiscStop();
  void SetGradeOfSuccess();
  bool GetIsPassedBetweenOtherDiscs();
  bool CheckHasPassedBetweenDiscs() { return GetIsPassedBetweenOtherDiscs(); }
  void SetAllDiscGameObjects(std::shared_ptr<DiscList> list) { AllDiscGameObjects = std::move(list); }
  void SetSelectedDiscGameObject(platform::SceneObject* disc) { SelectedDiscGameObject = disc; }
  void SetSelectedDiscState(EDiscState state);
  EDiscState GetSelecteedDiscState() const { return SelectedDiscState; }
  bool GetCouldntPassedBetweenOtherDiscsOnStop() const { return CouldntPassedBetweenOtherDiscsOnStop; }
  EPassState GetPassState() const { return PassState; }
  Vec3 GetSelectedDiscPosOnStop() const { return SelectedDiscPosOnStop; }
  void SetPassState(EPassState state) { PassState = state; }
  // The disc furthest back along the active course direction; the first of equals. The list must
  // not be empty.
  platform::SceneObject* GetRearMostDiscGameObject() const;

  // The processor this controller referees for: the one on its own object.
  CDiscLevelProcessor* Processor() const;

 private:
  CDisc* SelectedDisc() const;
  std::vector<Vec3> OtherPositions;
};
