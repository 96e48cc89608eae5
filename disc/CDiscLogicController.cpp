/*
 * Follows the disc selected last through one throw and judges it. Each Update copies the disc's
 * own state into the controller and runs that state's step, so a state written to the disc during
 * a step is acted on at the next Update. Idle records the launch point, OnMoving looks for a
 * crossing and for the stop, and OnStop grades the pass or takes health through the level
 * processor before setting the disc back to Idle. The crossing geometry works in the x-z plane and
 * ignores height.
 */
#include "disc/CDiscLogicController.h"

#include <limits>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "app/CProductSpecificGameManager.h"
#include "disc/CDisc.h"
#include "disc/CDiscLevelProcessor.h"
#include "foundation/CMath.h"
#include "platform/core/Log.h"
#include "platform/physics/RigidBody.h"
#include "services/CVibrationManager.h"
#include "ui/CProductSpecificGamePlayUI.h"

namespace {

float Cross2(Vec3 u, Vec3 v) { return u.x * v.z - u.z * v.x; }

// has_body tells a disc without a rigid body from one at rest, since both return 0.
float SpeedOf(const platform::SceneObject& disc, bool& has_body) {
  const platform::RigidBody* rb = disc.GetComponent<platform::RigidBody>();
  has_body = rb != nullptr;
  return rb ? glm::length(rb->Velocity()) : 0.0f;
}

}  // namespace

void CDiscLogicController::Start() {
  IsPassedBetweenOtherDiscs = false;
  CouldntPassedBetweenOtherDiscsOnStop = false;
  IsCrossProductChangeSign = false;
  PassTimer = CTickTock();
  PassState = EPassState::Idle;
}

CDiscLevelProcessor* CDiscLogicController::Processor() const {
  // The processor that attached this controller sits on the same object; the published instance
  // may belong to another level of the scene.
  if (CDiscLevelProcessor* own = GetSceneObject().GetComponent<CDiscLevelProcessor>()) return own;
  return CDiscLevelProcessor::DiscLevelProcessorInstance.Get();
}

// Null when no disc is selected, when it is gone, or when the object has no CDisc, so callers must
// check.
CDisc* CDiscLogicController::SelectedDisc() const {
  platform::SceneObject* o = SelectedDiscGameObject.Get();
  return o ? o->GetComponent<CDisc>() : nullptr;
}

void CDiscLogicController::Update() {
  if (CDisc* disc = SelectedDisc()) SelectedDiscState = disc->CurrentDiscState;
  ChangeStates();
}

void CDiscLogicController::ChangeStates() {
  platform::SceneObject* disc = SelectedDiscGameObject.Get();
  switch (SelectedDiscState) {
    case EDiscState::Idle:
      if (disc) {
        // Refreshed on every Idle frame, so the last value before the throw is the launch point
        // the grade measures from. It also starts the first path segment.
        SelectedDiscPositionOnIdle = disc->GetTransform().Position();
        DiscPreviousPos = SelectedDiscPositionOnIdle;
      }
      PassTimer.Tick();
      break;
    case EDiscState::OnMoving:
      if (!disc) break;
      // The crossing test comes before the stop test so that the last stretch of the path still
      // counts on the frame the disc comes to rest.
      CheckIsMoved();
      CheckIsPassedBetweenOtherDiscs();
      CheckSelectedDiscStop();
      break;
    case EDiscState::OnStop: {
      if (IsPassedBetweenOtherDiscs) {
        IsPassedBetweenOtherDiscs = false;
        IsCrossProductChangeSign = false;
        SetGradeOfSuccess();
      } else {
        CouldntPassedBetweenOtherDiscsOnStop = true;
        CDiscLevelProcessor* processor = Processor();
        CGameManagerBase* gm = CGameManagerBase::Instance.Get();
        const bool won = (gm && gm->GetEndGameState() == EEndGameState::Win) ||
                         // The winning disc may come to rest in the goal before the progress bar
                         // has reached the end and the win is declared: that is no miss.
                         (processor && processor->IsWinStateActive);
        const bool bonus = processor && processor->IsBonusLevel;
        if (!won && !bonus) {
          if (CVibrationManager* vib = CVibrationManager::Instance.Get()) vib->Haptic(EHapticTypes::Failure);
          if (processor) processor->HealthLost();
          if (CProductSpecificGamePlayUI* ui = CProductSpecificGamePlayUI::ProductSpecificGamePlayUIInstance.Get())
            ui->ShowMissedShotAnim("\t  Missed \n The Line");
        }
      }
      if (CDiscLevelProcessor* processor = Processor()) processor->CheckAnyDiscIsWaitInGoalPost();
      // Leaving OnStop here makes the verdict fall once per throw; otherwise the next Update would
      // enter this case again with the pass flag cleared and count a miss.
      if (CDisc* d = SelectedDisc()) d->CurrentDiscState = EDiscState::Idle;
      break;
    }
    case EDiscState::Selection:
      break;
  }
}

// The returned reference is to the shared buffer and its contents are replaced by the next call.
const std::vector<Vec3>& CDiscLogicController::FindOtherDiscObjectsPositions() {
  OtherPositions.clear();
  if (AllDiscGameObjects) {
    platform::SceneObject* selected = SelectedDiscGameObject.Get();
    for (const auto& d : *AllDiscGameObjects)
      if (platform::SceneObject* o = d.Get(); o && o != selected) OtherPositions.push_back(o->GetTransform().Position());
  }
  return OtherPositions;
}

// Compares the signs of p3 and p4 along a normal of the line p1-p2. With x-z points p1 (0,0), p2
// (2,0), p3 (1,-1) and p4 (1,3), the normal is (0,2), the dots are -2 and 6, and the product -12
// means different sides. A point exactly on the line gives 0 and does not count.
bool CDiscLogicController::IsPointsOnDifferentSides(Vec3 p1, Vec3 p2, Vec3 p3, Vec3 p4) {
  const Vec3 d = p2 - p1;
  const Vec3 n{-d.z, 0.0f, d.x};
  return glm::dot(n, p3 - p1) * glm::dot(n, p4 - p1) < 0.0f;
}

bool CDiscLogicController::AreLineSegmentsIntersectingDotProduct(Vec3 first_line_start, Vec3 first_line_end,
                                                                 Vec3 second_line_start, Vec3 second_line_end) {
  // Both tests are needed: the first alone would also accept a path that crosses the line's
  // extension beyond the two discs.
  return IsPointsOnDifferentSides(first_line_start, first_line_end, second_line_start, second_line_end) &&
         IsPointsOnDifferentSides(second_line_start, second_line_end, first_line_start, first_line_end);
}

// Solves for the fraction t of the b segment that lies on line a. With a from (0,0) to (2,0) and b
// from (1,-1) to (1,3) in x-z, denom is -8, the numerator is -2, t is 0.25 and the crossing is
// (1,0).
Vec3 CDiscLogicController::CrossingPoint(Vec3 a1, Vec3 a2, Vec3 b1, Vec3 b2) {
  const Vec3 da = a2 - a1;
  const Vec3 db = b2 - b1;
  const float denom = Cross2(db, da);
  if (denom == 0.0f) return b2;  // parallel: no single crossing (never the case for a crossing pair)
  const float t = Cross2(a1 - b1, da) / denom;
  return b1 + t * db;
}

void CDiscLogicController::CheckIsPassedBetweenOtherDiscs() {
  platform::SceneObject* disc = SelectedDiscGameObject.Get();
  if (!disc) return;
  const Vec3 now = disc->GetTransform().Position();
  const std::vector<Vec3>& others = FindOtherDiscObjectsPositions();
  // Tests the lines between neighbours in list order, without joining last to first. Writing i + 1
  // on the left keeps the unsigned size from wrapping when the list is empty; fewer than two other
  // discs give no pass.
  for (size_t i = 0; i + 1 < others.size(); ++i) {
    if (AreLineSegmentsIntersectingDotProduct(others[i + 1], others[i], DiscPreviousPos, now)) {
      // The grade measures from the launch point to where this throw first crossed a line.
      if (!IsPassedBetweenOtherDiscs) SelectedDiscPositionOnPassLine = CrossingPoint(others[i + 1], others[i], DiscPreviousPos, now);
      IsPassedBetweenOtherDiscs = true;
    }
  }
  // The next segment starts where this one ended, so the tested path has no gaps even when a fast
  // disc jumps over the line between frames.
  DiscPreviousPos = now;
}

void CDiscLogicController::CheckIsMoved() {
  platform::SceneObject* disc = SelectedDiscGameObject.Get();
  if (!disc) return;
  bool has_body = false;
  const float speed = SpeedOf(*disc, has_body);
  if (has_body && CMath::CheckRangeLowerInclusiveUpperExclusive(speed, 0.05f, std::numeric_limits<float>::infinity()))
    IsMoved = true;
}

// Requires IsMoved, because a disc just launched may still read below 0.05 and would otherwise be
// judged as stopped before it got going. A speed of exactly 0.05 counts as moving.
void CDiscLogicController::CheckSelectedDiscStop() {
  platform::SceneObject* disc = SelectedDiscGameObject.Get();
  if (!disc) return;
  bool has_body = false;
  const float speed = SpeedOf(*disc, has_body);
  if (has_body && CMath::CheckRangeLowerInclusiveUpperExclusive(speed, 0.0f, 0.05f) && IsMoved) {
    IsMoved = false;
    if (CDisc* d = disc->GetComponent<CDisc>()) d->CurrentDiscState = EDiscState::OnStop;
  }
}

// Lower bounds belong to the better grade: 4.0 is Great, 3.9 is VeryGood. Below 1 or from 30 up
// there is no grade, and Idle is returned.
EPassState CDiscLogicController::GradeOfDistance(float dist) {
  if (CMath::CheckRangeLowerInclusiveUpperExclusive(dist, 4.0f, 30.0f)) return EPassState::Great;
  if (CMath::CheckRangeLowerInclusiveUpperExclusive(dist, 2.0f, 4.0f)) return EPassState::VeryGood;
  if (CMath::CheckRangeLowerInclusiveUpperExclusive(dist, 1.0f, 2.0f)) return EPassState::Good;
  return EPassState::Idle;
}

// A launch at z 0 with the crossing at z 2.5 gives distance 2.5, so VeryGood and two pulses. An
// ungraded distance leaves PassState as it was, yet costs no health, since the line was crossed.
void CDiscLogicController::SetGradeOfSuccess() {
  const float dist = glm::distance(SelectedDiscPositionOnPassLine, SelectedDiscPositionOnIdle);
  if (platform::SceneObject* disc = SelectedDiscGameObject.Get()) SelectedDiscPosOnStop = disc->GetTransform().Position();
  platform::Log::Info("Distance: " + platform::NumberText(dist));
  const EPassState grade = GradeOfDistance(dist);
  if (grade != EPassState::Idle) {
    const int pulses = grade == EPassState::Great ? 3 : grade == EPassState::VeryGood ? 2 : 1;
    if (CVibrationManager* vib = CVibrationManager::Instance.Get())
      vib->HapticRepeat(EHapticTypes::MediumImpact, pulses, 0.05f);
    PassState = grade;
  }
  SelectedDiscPositionOnPassLine = Vec3(0.0f);
  SelectedDiscPositionOnIdle = Vec3(0.0f);
}

// Reading consumes the pass: a second call returns false, and a call made before the disc stops
// leads ChangeStates into its miss branch.
bool CDiscLogicController::GetIsPassedBetweenOtherDiscs() {
  if (!IsPassedBetweenOtherDiscs) return false;
  IsPassedBetweenOtherDiscs = false;
  IsCrossProductChangeSign = false;
  return true;
}

// Writes to the disc only; GetSelecteedDiscState reports the new value after the next Update.
void CDiscLogicController::SetSelectedDiscState(EDiscState state) {
  if (CDisc* d = SelectedDisc()) d->CurrentDiscState = state;
}

platform::SceneObject* CDiscLogicController::GetRearMostDiscGameObject() const {
  if (!AllDiscGameObjects || AllDiscGameObjects->empty())
    throw std::logic_error("CDiscLogicController.GetRearMostDiscGameObject: the disc list is empty");
  CDiscLevelProcessor* processor = Processor();
  if (!processor) throw std::logic_error("CDiscLogicController.GetRearMostDiscGameObject: no disc level processor");
  const Vec3 f = processor->GetActiveForwardDirection();
  platform::SceneObject* best = nullptr;
  float best_dot = 0.0f;
  for (const auto& d : *AllDiscGameObjects) {
    platform::SceneObject* o = d.Get();
    if (!o) continue;
    // The projection on the forward direction orders the discs along the course: with forward
    // (0,0,1) and discs at z 3, 1 and 2, the one at 1 is rearmost. The strict comparison below
    // keeps the earlier disc on a tie.
    const float along = glm::dot(o->GetTransform().Position(), f);
    if (!best || along < best_dot) {
      best = o;
      best_dot = along;
    }
  }
  if (!best) throw std::logic_error("CDiscLogicController.GetRearMostDiscGameObject: every disc is gone");
  return best;
}
