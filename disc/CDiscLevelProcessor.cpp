#include "disc/CDiscLevelProcessor.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "app/CProductSpecificGameManager.h"
#include "app/CUserPersistentData.h"
#include "disc/CDisc.h"
#include "disc/CProductSpecificLevelObject.h"
#include "disc/CVelocityController.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "services/CVibrationManager.h"
#include "ui/CGameplayUIBase.h"
#include "ui/CProductSpecificGamePlayUI.h"
#include "util/CObjectPoolingSystem.h"
#include "util/CProbabilityCalculator.h"
#include "util/CSceneUtil.h"

namespace {

constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr int kDiscLayer = 17;
constexpr int kAimPlaneLayer = 14;
constexpr int kPutBackLayer = 13;

void Haptic(EHapticTypes kind) {
  if (CVibrationManager* vib = CVibrationManager::Instance.Get()) vib->Haptic(kind);
}

void HapticRepeat(EHapticTypes kind, int count, float period_sec) {
  if (CVibrationManager* vib = CVibrationManager::Instance.Get()) vib->HapticRepeat(kind, count, period_sec);
}

CProductSpecificGamePlayUI* GameUI() { return CProductSpecificGamePlayUI::ProductSpecificGamePlayUIInstance.Get(); }

platform::PhysicsWorld* Physics(platform::World& world) { return world.GetSystem<platform::PhysicsWorld>(); }

}  // namespace

CGameManagerBase* CDiscLevelProcessor::GameManager() {
  if (CProductSpecificGameManager* gm = CProductSpecificGameManager::ProductSpecificGameManagerInstance.Get()) return gm;
  return CGameManagerBase::Instance.Get();
}

CDisc* CDiscLevelProcessor::DiscOf(const platform::Ref<platform::SceneObject>& obj) {
  platform::SceneObject* o = obj.Get();
  return o ? o->GetComponent<CDisc>() : nullptr;
}

Vec3 CDiscLevelProcessor::WayPointPosition(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= WayPointGameObjects.size())
    throw std::out_of_range("CDiscLevelProcessor on '" + GetSceneObject().Path() + "': waypoint " +
                            std::to_string(index) + " is outside its " + std::to_string(WayPointGameObjects.size()) +
                            " waypoints");
  platform::SceneObject* w = WayPointGameObjects[static_cast<size_t>(index)].Get();
  if (!w)
    throw std::logic_error("CDiscLevelProcessor on '" + GetSceneObject().Path() + "': waypoint " +
                           std::to_string(index) + " is not assigned");
  return w->GetTransform().Position();
}

// ================================================================ hooks

void CDiscLevelProcessor::Awake() {
  CLevelProcessorBase::Awake();
  DiscLevelProcessorInstance = this;
}

void CDiscLevelProcessor::OnEnable() {
  // A level is shown by activating its root: from then on this is the level being played.
  PublishInstance();
}

void CDiscLevelProcessor::LateUpdate() {
  FrameCounter += 1;
  if (FrameCounter == 8) {
    if (CGameplayUIBase* ui = CGameplayUIBase::Instance.Get())
      ui->SetTapAndDragPositions(InputIndicatorTapPoint, InputIndicatorTapPoint - 2.0f * kUp);
  }
}

bool CDiscLevelProcessor::ValidateLevel() const {
  const std::string where = "CDiscLevelProcessor on '" + GetSceneObject().Path() + "': field ";
  bool ok = true;
  const size_t n = WayPointGameObjects.size();
  if (n < 2 || n % 2 != 0) {
    platform::Log::DiagError(where + "'WayPointGameObjects' holds " + std::to_string(n) +
                             " waypoints; the course needs an even number, at least two");
    ok = false;
  }
  for (size_t i = 0; i < n; ++i)
    if (!WayPointGameObjects[i]) {
      platform::Log::DiagError(where + "'WayPointGameObjects[" + std::to_string(i) + "]' is not assigned");
      ok = false;
    }
  // A segment of no length has no direction: every rule of the course would turn to NaN.
  for (size_t i = 0; ok && i + 1 < n; i += 2)
    if (glm::length(WayPointGameObjects[i + 1]->GetTransform().Position() - WayPointGameObjects[i]->GetTransform().Position()) < 1e-4f) {
      platform::Log::DiagError(where + "'WayPointGameObjects[" + std::to_string(i) + "]' and [" + std::to_string(i + 1) +
                               "] stand at the same place: segment " + std::to_string(i / 2) + " has no direction");
      ok = false;
    }
  if (DiscSpawnPointObjects.empty()) {
    platform::Log::DiagError(where + "'DiscSpawnPointObjects' is empty: the level has no active \"DiscSpawnPoint\" objects");
    ok = false;
  } else if (DiscSpawnPointObjects.size() < 3) {
    // Still playable, but no throw can pass: the line is drawn between two other discs.
    platform::Log::DiagWarning(where + "'DiscSpawnPointObjects' holds " + std::to_string(DiscSpawnPointObjects.size()) +
                               " spawn points; a pass needs at least three discs");
  }
  if (!DiscPrefabs) {
    platform::Log::DiagError(where + "'DiscPrefabs' is not assigned");
    ok = false;
  } else if (!DiscPrefabs->GetGameObject(0, 0)) {
    platform::Log::DiagError(where + "'DiscPrefabs' holds no disc template under key 0, variation 0");
    ok = false;
  }
  return ok;
}

void CDiscLevelProcessor::StartLevel() {
  DiscGameObjects = std::make_shared<DiscList>();
  DiscPosPair.clear();
  CLevelProcessorBase::StartLevel();
  MouseState = EMouseState::Idle;
  LevelIsPlayable = ValidateLevel();
  if (!LevelIsPlayable) {
    // Nothing is spawned and no rule runs: the level stays still instead of failing every frame.
    platform::Log::DiagError("CDiscLevelProcessor on '" + GetSceneObject().Path() + "': the level cannot be played");
    return;
  }
  SpawnDiscs();

  mSkyrigVirtualCamera = nullptr;
  mSkyrigTransposer = nullptr;
  if (platform::ShotSelector* rig = SkyrigCamera.Get()) {
    mSkyrigVirtualCamera = rig->GetSceneObject().GetComponentInChildren<platform::VirtualCamera>();
    mSkyrigTransposer = rig->GetSceneObject().GetComponentInChildren<platform::FollowOffset>();
  }

  if (CameraTargetVirtualPrefab) {
    CameraTargetVirtualObject =
        CSceneUtil::Clone(CameraTargetVirtualPrefab.Get(), CObjectPoolingSystem::Instance, true);
  } else {
    // The target is only a place for the camera to follow: an empty object serves.
    platform::Log::DiagWarning("CDiscLevelProcessor on '" + GetSceneObject().Path() +
                               "': CameraTargetVirtualPrefab is not assigned; the camera follows an empty object");
    CameraTargetVirtualObject = &GetWorld().CreateObject("CameraTargetVirtual");
  }
  if (CNetController* net = CNetController::NetControllerInstance.Get()) net->SetAllNodeObjects(DiscGameObjects);

  // One referee per start: one left from an earlier start would go on settling stale throws.
  if (CDiscLogicController* old = DiscLogicController.Get()) GetWorld().DestroyImmediate(*old);
  DiscLogicController = &GetSceneObject().AddComponent<CDiscLogicController>();
  DiscLogicController->SetAllDiscGameObjects(DiscGameObjects);

  CameraMoverTimer = CTickTock();
  CameraBorderAdjustingTimer = CTickTock();

  ActiveWayPointIndex = 0;
  LevelForwardDirection = WayPointPosition(1) - WayPointPosition(0);
  if (platform::SceneObject* target = CameraTargetVirtualObject.Get())
    target->GetTransform().SetForward(LevelForwardDirection);
  AdjustCameraInitialSettings();

  ProgressPercent = 0.0f;
  OldProgressPercent = 0.0f;
  ProgressBarTimer = CTickTock();
  ReachGoalPostTimer = CTickTock();

  const Vec3 rear = DiscLogicController->GetRearMostDiscGameObject()->GetTransform().Position();
  InputIndicatorTapPoint = Vec3(rear.x, 0.0f, rear.z);
  FrameCounter = 0;

  if (CProductSpecificGamePlayUI* ui = GameUI()) ui->SetHealth(Health);
  if (CGameManagerBase* gm = GameManager()) gm->StartTapAndDragIndicator(10.0f, true);

  IsDiscAtBorder = false;
  IsWinStateActive = false;
  WinBonusCoins = 0;
  if (CProductSpecificGamePlayUI* ui = GameUI()) ui->ShowWinBonus(0);
}

void CDiscLevelProcessor::SpawnDiscs() {
  if (DiscSpawnPointObjects.empty())
    throw std::logic_error("CDiscLevelProcessor on '" + GetSceneObject().Path() + "': the level has no disc spawn points");
  platform::SceneObject* disc_template = DiscPrefabs ? DiscPrefabs->GetGameObject(0, 0) : nullptr;
  if (!disc_template)
    throw std::logic_error("CDiscLevelProcessor on '" + GetSceneObject().Path() +
                           "': DiscPrefabs holds no disc template (key 0, variation 0)");
  int n = 0;
  for (const auto& spawn : DiscSpawnPointObjects) {
    platform::SceneObject* disc = CSceneUtil::Clone(disc_template, CObjectPoolingSystem::Instance, true);
    if (!disc) continue;
    disc->SetName(disc->GetName() + std::to_string(n));
    n += 1;
    if (platform::SceneObject* s = spawn.Get()) disc->GetTransform().SetPosition(s->GetTransform().Position());
    disc->SetParent(&GetSceneObject());
    DiscGameObjects->emplace_back(disc);
  }
}

void CDiscLevelProcessor::SetCameraTarget(platform::SceneObject* target) {
  if (platform::VirtualCamera* vcam = mSkyrigVirtualCamera.Get()) vcam->SetTarget(target);
}

Vec3 CDiscLevelProcessor::GetActiveForwardDirection() {
  LevelForwardDirection = glm::normalize(WayPointPosition(ActiveWayPointIndex + 1) - WayPointPosition(ActiveWayPointIndex));
  return LevelForwardDirection;
}

void CDiscLevelProcessor::AdjustCameraInitialSettings() {
  const Vec3 f = GetActiveForwardDirection();
  const Vec3 r = DiscLogicController->GetRearMostDiscGameObject()->GetTransform().Position();
  const float d = DistanceBetweenCameraTargetAndRearMostDisc;
  Vec3 p = glm::dot(r, f) * f + d * f;
  p = Vec3(WayPointPosition(ActiveWayPointIndex + 1).x, 0.0f, p.z);
  if (platform::SceneObject* target = CameraTargetVirtualObject.Get()) target->GetTransform().SetPosition(p);
  SetCameraTarget(CameraTargetVirtualObject.Get());
}

// ================================================================ selection, aim and throw

void CDiscLevelProcessor::GetInputs() {
  using platform::Input;
  switch (MouseState) {
    case EMouseState::Idle:
      if (Input::PointerDown()) {
        OnMouseDownStart();
        OnMouseDown();
        MouseState = EMouseState::Down;
      }
      break;
    case EMouseState::Down:
      if (Input::PointerUp()) {
        OnMouseUp();
        MouseState = EMouseState::Up;
      } else {
        OnMouseDown();
      }
      break;
    case EMouseState::Up:
      MouseState = EMouseState::Idle;
      break;
  }
}

void CDiscLevelProcessor::OnMouseDownStart() {
  if (!LevelIsPlayable) return;
  TouchStart.Position = platform::Input::PointerPosition();
  AimVectorTurnDegree = 0.0f;
  SelectDisc();
}

void CDiscLevelProcessor::SelectDisc() {
  CDiscLogicController* referee = DiscLogicController.Get();
  if (referee && referee->SelectedDiscState != EDiscState::Idle) return;
  platform::Camera* cam = platform::Camera::Main();
  platform::PhysicsWorld* physics = Physics(GetWorld());
  if (cam && physics) {
    const platform::Ray ray = cam->ScreenPointToRay(platform::Input::PointerPosition());
    platform::RaycastHit hit;
    if (physics->Raycast(ray.origin, ray.direction, hit, 100.0f, platform::LayerBit(kDiscLayer)) && hit.collider) {
      SelectedDiscGameObject = &hit.collider->GetSceneObject();
      if (CDisc* disc = DiscOf(SelectedDiscGameObject)) disc->SetActiveSelectionCircle(true);
    }
  }
  platform::SceneObject* disc = SelectedDiscGameObject.Get();
  if (!disc) return;
  // A new selection starts without an aim: a drag that never reaches the aiming plane must not
  // throw with an aim left from an earlier press.
  ForceVectorPixelCount = 0.0f;
  SetOtherDiscPos(disc);
  if (referee) referee->SetSelectedDiscGameObject(disc);
  Haptic(EHapticTypes::MediumImpact);

  if (!cam) return;
  const float sx = cam->WorldToScreenPoint(disc->GetTransform().Position()).x;
  const float width = static_cast<float>(platform::Camera::PixelWidth());
  platform::SceneObject* target = CameraTargetVirtualObject.Get();
  if (target && (sx < 0.3f * width || sx > 0.7f * width)) {
    IsDiscAtBorder = true;
    CameraTargetObjPosBeforeDiscSelected = target->GetTransform().Position();
    CameraBorderAdjustingTimer.Tick();
    const Vec3 f = GetActiveForwardDirection();
    const Vec3 s = glm::normalize(glm::cross(f, kUp));
    const float lat = glm::dot(s, disc->GetTransform().Position() - target->GetTransform().Position());
    const Vec3 sideways = (0.3f * lat) * s;
    CameraTargetObjTargetPosWhenDiscCloseBorder = target->GetTransform().Position() - 1.3f * f + sideways;
    platform::Log::Info("Horizontal Move: " + CSceneUtil::GetVectorString(sideways));
  }
}

void CDiscLevelProcessor::SetOtherDiscPos(platform::SceneObject* selected_disc) {
  DiscPosPair.clear();
  for (const auto& d : *DiscGameObjects)
    if (platform::SceneObject* o = d.Get(); o && o != selected_disc) DiscPosPair.emplace_back(o, o->GetTransform().Position());
}

void CDiscLevelProcessor::OnMouseDown() {
  if (!LevelIsPlayable) return;
  TouchEnd.Position = platform::Input::PointerPosition();
  if (SelectedDiscGameObject && IsDiscAtBorder) {
    if (platform::SceneObject* target = CameraTargetVirtualObject.Get()) {
      const float t = std::clamp(CameraBorderAdjustingTimer.Tock(), 0.0f, 1.0f);
      target->GetTransform().SetPosition(
          glm::mix(CameraTargetObjPosBeforeDiscSelected, CameraTargetObjTargetPosWhenDiscCloseBorder, t));
    }
  }
  TakeAim();
}

void CDiscLevelProcessor::TakeAim() {
  platform::SceneObject* disc = SelectedDiscGameObject.Get();
  if (!disc) return;
  platform::Camera* cam = platform::Camera::Main();
  platform::PhysicsWorld* physics = Physics(GetWorld());
  if (!cam || !physics) return;
  const platform::Ray ray = cam->ScreenPointToRay(TouchEnd.Position);
  platform::RaycastHit hit;
  if (!physics->Raycast(ray.origin, ray.direction, hit, platform::PhysicsWorld::kUnlimited,
                        platform::LayerBit(kAimPlaneLayer)))
    return;
  Vec3 pull = hit.point - disc->GetTransform().Position();
  pull.y = 0.0f;
  const float m = glm::length(pull);
  if (m > 1.0f) pull = pull / m;
  if (m < 0.25f) {
    if (CNetController* net = CNetController::NetControllerInstance.Get()) net->ClearAllNets();
    ForceVectorPixelCount = 0.0f;
    return;
  }
  DrawForceLine(disc->GetTransform().Position(), pull);
  ForceVectorDirection = -pull;
  DrawAim(2.0f * ForceVectorDirection);
  ForceVectorPixelCount = 1.0f;
  DrawTargetLine();
}

void CDiscLevelProcessor::DrawForceLine(Vec3 from, Vec3 to) {
  platform::SceneObject* disc = SelectedDiscGameObject.Get();
  CNetController* net = CNetController::NetControllerInstance.Get();
  if (disc && net) net->DrawForceNet(from, disc->GetTransform().Position() + to);
}

void CDiscLevelProcessor::DrawAim(Vec3 aim_pos) {
  platform::SceneObject* disc = SelectedDiscGameObject.Get();
  CNetController* net = CNetController::NetControllerInstance.Get();
  if (disc && net) {
    const Vec3 p = disc->GetTransform().Position();
    net->DrawAimNet(p, p + aim_pos);
  }
}

void CDiscLevelProcessor::DrawTargetLine() {
  if (CNetController* net = CNetController::NetControllerInstance.Get())
    net->DrawNetBetweenNodesExpectSelectedNode(SelectedDiscGameObject.Get());
}

void CDiscLevelProcessor::OnMouseUp() {
  if (!LevelIsPlayable) return;
  TouchEnd.Position = platform::Input::PointerPosition();
  ThrowDisc();
  if (CNetController* net = CNetController::NetControllerInstance.Get()) net->ClearAllNets();
  if (platform::SceneObject* target = CameraTargetVirtualObject.Get())
    CameraTargetOldPostion = target->GetTransform().Position();
  CameraMoverTimer.Tick();
  Haptic(EHapticTypes::MediumImpact);
  IsDiscAtBorder = false;
  if (platform::SceneObject* disc = SelectedDiscGameObject.Get()) {
    SelectedDiscPos = disc->GetTransform().Position();
    if (CDisc* d = disc->GetComponent<CDisc>()) d->SetActiveSelectionCircle(false);
    SelectedDiscGameObject = nullptr;
  }
}

float CDiscLevelProcessor::ThrowSpeedFactor() const {
  const float t = MaxForcePixelCount > 0.0f ? std::clamp(ForceVectorPixelCount / MaxForcePixelCount, 0.0f, 1.0f) : 1.0f;
  return glm::mix(2.0f, 10.0f, t);
}

void CDiscLevelProcessor::ThrowDisc() {
  platform::SceneObject* disc = SelectedDiscGameObject.Get();
  if (!disc) return;
  if (ForceVectorPixelCount == 0.0f) return;
  const float factor = ThrowSpeedFactor();
  if (CVelocityController* vc = disc->GetComponent<CVelocityController>()) vc->SetVelocity(factor * ForceVectorDirection, 0.05f);
  if (factor > 0.3f)
    if (CDiscLogicController* referee = DiscLogicController.Get()) referee->SetSelectedDiscState(EDiscState::OnMoving);
}

void CDiscLevelProcessor::OnSwipe() {
  TouchEnd.Position = platform::Input::PointerPosition();
  ThrowDisc();
}

// ================================================================ referee

void CDiscLevelProcessor::RunLevel() {
  CLevelProcessorBase::RunLevel();
  if (!LevelIsPlayable) return;
  GetInputs();
  CheckGameState();
  AdjustCameraTargetObject();
  FindActiveWayPoint();
  SetProgressPercent();
  ShowPassRewardEffectColor();
  CheckAnyDiscIsWaitInGoalPost();
}

void CDiscLevelProcessor::CheckGameState() {
  CheckAnyDiscOut();
  if (!IsBonusLevel) CheckCollidedWithBomb();
  CheckHealthBonusCollected();
  CheckReachGoalPost();
}

void CDiscLevelProcessor::CheckAnyDiscOut() {
  for (const auto& d : *DiscGameObjects)
    if (CDisc* disc = DiscOf(d); disc && disc->IsOutOfGround()) SetGameLose();
}

void CDiscLevelProcessor::CheckCollidedWithBomb() {
  for (const auto& d : *DiscGameObjects)
    if (CDisc* disc = DiscOf(d); disc && disc->GetIsCollidedToBomb()) SetGameLose();
}

void CDiscLevelProcessor::CheckHealthBonusCollected() {
  for (const auto& d : *DiscGameObjects) {
    CDisc* disc = DiscOf(d);
    if (!disc) continue;
    for (int i = 0; i < disc->GetHealthBonusCollected(); ++i) HealthGain();
    disc->SetHealthBonusCollected(0);
  }
}

void CDiscLevelProcessor::CheckReachGoalPost() {
  if (IsWinStateActive) {
    SetGameWin();
    return;
  }
  CDiscLogicController* referee = DiscLogicController.Get();
  for (const auto& d : *DiscGameObjects) {
    CDisc* disc = DiscOf(d);
    if (!disc || !disc->GetIsReachGoalPost()) continue;
    if (referee && referee->IsPassedBetweenOtherDiscs) {
      referee->IsPassedBetweenOtherDiscs = false;
      IsWinStateActive = true;
      SetGameWin();
    } else if (IsBonusLevel) {
      IsWinStateActive = true;
      SetGameWin();
    }
    disc->SetIsReachGoalPost(false);
  }
}

void CDiscLevelProcessor::SetGameLose() {
  HapticRepeat(EHapticTypes::Failure, 3, 0.05f);
  if (CGameManagerBase* gm = GameManager()) gm->EndGameState = EEndGameState::Fail;
}

void CDiscLevelProcessor::SetGameWin() {
  CGameManagerBase* gm = GameManager();
  if (!gm || gm->ProgressPercent != 100.0f) return;
  HapticRepeat(EHapticTypes::Success, 3, 0.05f);
  const bool first = gm->EndGameState != EEndGameState::Win;
  gm->EndGameState = EEndGameState::Win;
  if (first) AwardWinBonus();
}

int CDiscLevelProcessor::DrawWinBonus() const {
  if (WinBonusTable.empty()) return 0;
  float total = 0.0f;
  for (const SWinBonusEntry& e : WinBonusTable) total += std::max(e.Weight, 0.0f);
  if (!(total > 0.0f)) {
    platform::Log::DiagError("CDiscLevelProcessor on '" + GetSceneObject().Path() +
                             "': field 'WinBonusTable' has no positive weight; no bonus");
    return 0;
  }
  // Weights become percentages in table order (the rows' index is the key, so two rows may give
  // the same amount); the last row closes the scale at 100 so rounding leaves no gap at its end.
  std::vector<std::pair<int, float>> space;
  float used = 0.0f;
  for (size_t i = 0; i < WinBonusTable.size(); ++i) {
    float percent = 100.0f * std::max(WinBonusTable[i].Weight, 0.0f) / total;
    if (i + 1 == WinBonusTable.size()) percent = std::max(100.0f - used, 0.0f);
    used += percent;
    space.emplace_back(static_cast<int>(i), percent);
  }
  CProbabilityCalculator chances;
  chances.Init(space);
  const int row = chances.GetRandomKey();
  return row >= 0 ? std::max(WinBonusTable[static_cast<size_t>(row)].Coins, 0) : 0;
}

void CDiscLevelProcessor::AwardWinBonus() {
  WinBonusCoins = DrawWinBonus();
  CProductSpecificGamePlayUI* ui = GameUI();
  if (ui) ui->ShowWinBonus(WinBonusCoins);
  if (WinBonusCoins <= 0) return;
  // Paid like any coins of the level: a label flies from the goal to the counter and the stored
  // total grows when it lands.
  Vec3 from = WayPointPosition(static_cast<int>(WayPointGameObjects.size()) - 1);
  if (auto* level = GetSceneObject().GetComponent<CProductSpecificLevelObject>())
    if (platform::SceneObject* goal = level->GoalPostGameObject.Get()) from = goal->GetTransform().Position();
  if (CGameManagerBase* gm = GameManager()) {
    gm->CollectReward(from, WinBonusCoins, Vec3(0.0f), true);
  } else {
    CUserPersistentData::BookCoins(WinBonusCoins);
  }
}

void CDiscLevelProcessor::HealthLost() {
  Health -= 1;
  if (CProductSpecificGamePlayUI* ui = GameUI()) ui->HealthLost();
  if (Health <= 0) SetGameLose();
}

void CDiscLevelProcessor::HealthGain() {
  Health += 1;
  if (CProductSpecificGamePlayUI* ui = GameUI()) ui->HealthGain();
}

void CDiscLevelProcessor::CheckSuccesfullPass() {
  if (CDiscLogicController* referee = DiscLogicController.Get();
      referee && referee->GetCouldntPassedBetweenOtherDiscsOnStop())
    SetGameLose();
}

void CDiscLevelProcessor::AdjustCameraTargetObject() {
  CDiscLogicController* referee = DiscLogicController.Get();
  platform::SceneObject* target = CameraTargetVirtualObject.Get();
  if (!referee || !target || referee->SelectedDiscState != EDiscState::Idle || IsDiscAtBorder) return;
  platform::SceneObject* r = referee->GetRearMostDiscGameObject();
  const Vec3 f = GetActiveForwardDirection();
  const Vec3 w = WayPointPosition(ActiveWayPointIndex);
  const Vec3 p = r->GetTransform().Position() + DistanceBetweenCameraTargetAndRearMostDisc * f;
  const float a = glm::dot(p - w, f);
  target->GetTransform().SetPosition(w + a * f);
  target->GetTransform().SetForward(f);
}

void CDiscLevelProcessor::FindActiveWayPoint() {
  CDiscLogicController* referee = DiscLogicController.Get();
  if (!referee) return;
  platform::SceneObject* r = referee->GetRearMostDiscGameObject();
  if (static_cast<int>(WayPointGameObjects.size()) != ActiveWayPointIndex + 2 && IsPassedNextWayPoint(r))
    OnPassedNextWayPoint();
  if (IsPassedPreviousWayPoint()) OnPassPreviousWayPoint();
}

bool CDiscLevelProcessor::IsPassedNextWayPoint(platform::SceneObject* rear_most_disc) {
  const Vec3 f = GetActiveForwardDirection();
  return glm::dot(rear_most_disc->GetTransform().Position(), f) > glm::dot(WayPointPosition(ActiveWayPointIndex + 1), f);
}

void CDiscLevelProcessor::OnPassedNextWayPoint() {
  OldProgressPercent = ProgressPercent;
  ProgressBarTimer.Tick();
  ActiveWayPointIndex += 2;
}

bool CDiscLevelProcessor::IsPassedPreviousWayPoint() {
  if (ActiveWayPointIndex < 2) return false;
  const Vec3 a = WayPointPosition(ActiveWayPointIndex - 2);
  const Vec3 b = WayPointPosition(ActiveWayPointIndex - 1);
  const Vec3 e = b - a;
  const float end = glm::dot(b, e);
  for (const auto& d : *DiscGameObjects)
    if (platform::SceneObject* o = d.Get(); o && glm::dot(o->GetTransform().Position(), e) < end) return true;
  return false;
}

float CDiscLevelProcessor::ProgressTarget(int active_way_point_index, int way_point_count) {
  return static_cast<float>((active_way_point_index * 100) / (way_point_count - 1));
}

void CDiscLevelProcessor::SetProgressPercent() {
  ProgressPercent = IsWinStateActive ? 100.0f : ProgressTarget(ActiveWayPointIndex, static_cast<int>(WayPointGameObjects.size()));
  const float t = std::clamp(ProgressBarTimer.Tock(), 0.0f, 1.0f);
  if (CGameManagerBase* gm = GameManager()) gm->ProgressPercent = glm::mix(OldProgressPercent, ProgressPercent, t);
}

void CDiscLevelProcessor::ShowPassRewardEffectColor() {
  CDiscLogicController* referee = DiscLogicController.Get();
  if (!referee) return;
  const char* text = nullptr;
  int coins = 0;
  switch (referee->PassState) {
    case EPassState::Good: text = "Good"; coins = RewardOfGood; break;
    case EPassState::VeryGood: text = "Very Good"; coins = RewardOfVeryGood; break;
    case EPassState::Great: text = "Great"; coins = RewardOfGreat; break;
    case EPassState::Idle: return;
  }
  if (CProductSpecificGamePlayUI* ui = GameUI()) {
    ui->PlayPassAchivement(text, PassRewardEffectColor, coins, referee->SelectedDiscPosOnStop);
    ui->PlayPassSound(referee->PassState);
  } else {
    CUserPersistentData::BookCoins(coins);  // no label to carry them to the total
  }
  if (CGameManagerBase* gm = GameManager()) gm->CoinCollected += coins;
  referee->PassState = EPassState::Idle;
}

void CDiscLevelProcessor::CheckAnyDiscIsWaitInGoalPost() {
  for (const auto& d : *DiscGameObjects) {
    CDisc* disc = DiscOf(d);
    if (!disc || !disc->GetIsNeedSpawnBack()) continue;
    platform::RigidBody* rb = d->GetComponent<platform::RigidBody>();
    if (!rb || !rb->IsSleeping()) continue;
    SpawnDiscOldPos(d.Get());
    disc->SetIsNeedSpawnBack(false);
  }
}

void CDiscLevelProcessor::SpawnDiscOldPos(platform::SceneObject* disc_obj) {
  if (!disc_obj) return;
  auto it = std::find_if(DiscPosPair.begin(), DiscPosPair.end(),
                         [disc_obj](const auto& entry) { return entry.first.Get() == disc_obj; });
  if (it == DiscPosPair.end()) return;
  Vec3 pos = it->second;
  platform::PhysicsWorld* physics = Physics(GetWorld());
  if (physics && physics->CheckSphere(pos, 0.1f, platform::LayerBit(kPutBackLayer))) {
    platform::Log::Info("Collide");
    pos = pos - 0.25f * GetActiveForwardDirection();
  }
  disc_obj->GetTransform().SetPosition(pos);
}

void CDiscLevelProcessor::EndLevel() {
  CLevelProcessorBase::EndLevel();
  DestroyDiscOnEndGame();
  CSceneUtil::Destroy(CameraTargetVirtualObject.Get(), CObjectPoolingSystem::Instance);
}

void CDiscLevelProcessor::DestroyDiscOnEndGame() {
  for (const auto& d : *DiscGameObjects) CSceneUtil::Destroy(d.Get(), CObjectPoolingSystem::Instance);
}
