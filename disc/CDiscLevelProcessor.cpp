#include "disc/CDiscLevelProcessor.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "app/CProductSpecificGameManager.h"
#include "app/CUserPersistentData.h"
#include "disc/CCourseFlyOver.h"
#include "app/CProductSpecificItemTags.h"
#include "disc/CDisc.h"
#include "disc/CDiscSlidePredictor.h"
#include "disc/CProductSpecificLevelObject.h"
#include "disc/CVelocityController.h"
#include "disc/CWinCoinSweep.h"
#include "motion/CSinusPathController.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "services/CVibrationManager.h"
#include "ui/CFirstLaunchTutorial.h"
#include "ui/CGameplayUIBase.h"
#include "ui/CProductSpecificGamePlayUI.h"
#include "util/CObjectPoolingSystem.h"
#include "util/CProbabilityCalculator.h"
#include "util/CSceneUtil.h"

namespace {

constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
// These are layer numbers, not masks; each goes through LayerBit before it is given to a physics
// query.
constexpr int kDiscLayer = 17;
constexpr int kAimPlaneLayer = 14;
constexpr int kPutBackLayer = 13;

// Without a vibration manager the request is dropped, so callers need no check of their own.
void Haptic(EHapticTypes kind) {
  if (CVibrationManager* vib = CVibrationManager::Instance.Get()) vib->Haptic(kind);
}

void HapticRepeat(EHapticTypes kind, int count, float period_sec) {
  if (CVibrationManager* vib = CVibrationManager::Instance.Get()) vib->HapticRepeat(kind, count, period_sec);
}

CProductSpecificGamePlayUI* GameUI() { return CProductSpecificGamePlayUI::ProductSpecificGamePlayUIInstance.Get(); }

platform::PhysicsWorld* Physics(platform::World& world) { return world.GetSystem<platform::PhysicsWorld>(); }

}  // namespace

// Prefers the product's own manager and falls back to the base instance. The result can still be
// null, so callers test it.
CGameManagerBase* CDiscLevelProcessor::GameManager() {
  if (CProductSpecificGameManager* gm = CProductSpecificGameManager::ProductSpecificGameManagerInstance.Get()) return gm;
  return CGameManagerBase::Instance.Get();
}

// Gives null both for an empty reference and for an object without a CDisc, which lets the loops
// over the disc list skip either with one test.
CDisc* CDiscLevelProcessor::DiscOf(const platform::Ref<platform::SceneObject>& obj) {
  platform::SceneObject* o = obj.Get();
  return o ? o->GetComponent<CDisc>() : nullptr;
}

// Throws instead of inventing a position: out_of_range for a bad index, logic_error for an empty
// entry. In a level that passed ValidateLevel, an even index below the count and the one after it
// are both present.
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
  // The tutorial hand is placed on the eighth late update of play, with the camera where play
  // sees it: after a fly-over, not under it.
  if (IsFlyOverRunning()) return;
  FrameCounter += 1;
  if (FrameCounter == 8) {
    if (CGameplayUIBase* ui = CGameplayUIBase::Instance.Get())
      ui->SetTapAndDragPositions(InputIndicatorTapPoint, InputIndicatorTapPoint - 2.0f * kUp);
  }
}

// Carries on after a failed check, so one start can log several problems. The segment loop is the
// exception: it dereferences the waypoints, so it runs only while ok is still true, and a missing
// waypoint found earlier keeps it from starting.
bool CDiscLevelProcessor::ValidateLevel() const {
  const std::string where = "CDiscLevelProcessor on '" + GetSceneObject().Path() + "': field ";
  bool ok = true;
  const size_t n = WayPointGameObjects.size();
  // Waypoints are read in pairs: with four of them, 0 to 1 is the first segment and 2 to 3 the
  // second. An odd one would have no partner.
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
  {
    std::vector<platform::SceneObject*> grounds;
    CSceneUtil::GetChildObjectWithTag(GetSceneObject(), CProductSpecificItemTags::Ground, grounds);
    GroundObject = grounds.empty() ? nullptr : grounds.front();
  }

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

  IsDiscAtBorder = false;
  IsWinStateActive = false;
  WinBonusCoins = 0;
  MissedPassCount = 0;
  GreatPassCount = 0;
  TargetLineKept = false;
  if (CProductSpecificGamePlayUI* ui = GameUI()) ui->ShowWinBonus(0);

  // The course from the goal post back to the discs first, once per level and run; the hand
  // shows the first throw when it is over.
  FlyOver = nullptr;
  if (CCourseFlyOver* fly = CCourseFlyOver::Instance.Get(); fly && fly->Begin(*this)) {
    FlyOver = fly;
    HoldFirstLaunchTutorial(true);
  } else {
    HoldFirstLaunchTutorial(false);
    StartTutorialHand();
  }
}

void CDiscLevelProcessor::StartTutorialHand() {
  if (CGameManagerBase* gm = GameManager()) gm->StartTapAndDragIndicator(10.0f, true);
}

bool CDiscLevelProcessor::IsFlyOverRunning() const {
  const CCourseFlyOver* fly = FlyOver.Get();
  return fly && fly->IsRunning();
}

void CDiscLevelProcessor::OnCourseFlyOverFinished() {
  FlyOver = nullptr;
  FrameCounter = 0;
  HoldFirstLaunchTutorial(false);
  StartTutorialHand();
}

void CDiscLevelProcessor::HoldFirstLaunchTutorial(bool held) {
  std::vector<CFirstLaunchTutorial*> tutorials;
  GetSceneObject().GetComponentsInChildren(tutorials);
  for (CFirstLaunchTutorial* t : tutorials) t->HoldStart(held);
}

bool CDiscLevelProcessor::IsAnyDiscPuttingBack() const {
  for (const auto& d : *DiscGameObjects)
    if (const platform::SceneObject* o = d.Get())
      if (const CSinusPathController* arc = o->GetComponent<CSinusPathController>(); arc && arc->StartRescue) return true;
  return false;
}

bool CDiscLevelProcessor::CanPickDisc() const { return LevelIsPlayable && !IsFlyOverRunning() && !IsAnyDiscPuttingBack(); }

bool CDiscLevelProcessor::IsCoinSweepRunning() const {
  const CWinCoinSweep* sweep = WinCoinSweep.Get();
  return sweep && sweep->IsRunning();
}

void CDiscLevelProcessor::StartCoinSweep(platform::SceneObject& scoring_disc) {
  CWinCoinSweep* sweep = GetSceneObject().GetComponent<CWinCoinSweep>();
  if (!sweep) sweep = &GetSceneObject().AddComponent<CWinCoinSweep>();
  WinCoinSweep = sweep;
  sweep->Begin(GetSceneObject(), scoring_disc);
}

// Clones one disc per spawn point and adds it to the shared list. Names get a running number, so a
// template named Disc yields Disc0, Disc1 and so on; a clone that fails uses up no number.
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
    // An empty spawn entry still produces a disc, which then stays where the clone was placed.
    if (platform::SceneObject* s = spawn.Get()) disc->GetTransform().SetPosition(s->GetTransform().Position());
    disc->SetParent(&GetSceneObject());
    DiscGameObjects->emplace_back(disc);
  }
}

void CDiscLevelProcessor::SetCameraTarget(platform::SceneObject* target) {
  if (platform::VirtualCamera* vcam = mSkyrigVirtualCamera.Get()) vcam->SetTarget(target);
}

// Also stores the result in LevelForwardDirection. The two waypoints must lie apart, or
// normalizing would divide by zero; ValidateLevel refuses levels with such segments.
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
  CameraTargetGoal = p;
  CameraTargetGoalForward = f;
  SnapCameraTarget();
  SetCameraTarget(CameraTargetVirtualObject.Get());
}

// ================================================================ selection, aim and throw

void CDiscLevelProcessor::GetInputs() {
  using platform::Input;
  // One press runs Idle, Down, Up and back to Idle, one transition per frame at most. The Up state
  // lasts a single frame, in which a new press is not looked at.
  switch (MouseState) {
    case EMouseState::Idle:
      if (Input::PointerDown()) {
        OnMouseDownStart();
        // The aim is taken in the very frame of the press, after OnMouseDownStart has chosen the
        // disc it belongs to.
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
  if (!CanPickDisc()) return;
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
    CameraTargetObjPosBeforeDiscSelected = CameraTargetGoal;
    CameraBorderAdjustingTimer.Tick();
    const Vec3 f = GetActiveForwardDirection();
    const Vec3 s = glm::normalize(glm::cross(f, kUp));
    const float lat = glm::dot(s, disc->GetTransform().Position() - target->GetTransform().Position());
    const Vec3 sideways = (0.3f * lat) * s;
    CameraTargetObjTargetPosWhenDiscCloseBorder = CameraTargetGoal - 1.3f * f + sideways;
    platform::Log::Info("Horizontal Move: " + CSceneUtil::GetVectorString(sideways));
  }
}

// The selected disc is left out, so SpawnDiscOldPos finds no entry for it and leaves it where it
// is. Clearing first means only the latest selection counts.
void CDiscLevelProcessor::SetOtherDiscPos(platform::SceneObject* selected_disc) {
  DiscPosPair.clear();
  for (const auto& d : *DiscGameObjects)
    if (platform::SceneObject* o = d.Get(); o && o != selected_disc) DiscPosPair.emplace_back(o, o->GetTransform().Position());
}

void CDiscLevelProcessor::OnMouseDown() {
  if (!LevelIsPlayable) return;
  TouchEnd.Position = platform::Input::PointerPosition();
  if (SelectedDiscGameObject && IsDiscAtBorder) {
    const float t = std::clamp(CameraBorderAdjustingTimer.Tock(), 0.0f, 1.0f);
    CameraTargetGoal = glm::mix(CameraTargetObjPosBeforeDiscSelected, CameraTargetObjTargetPosWhenDiscCloseBorder, t);
  }
  TakeAim();
}

void CDiscLevelProcessor::PlayCue(const char* clip_path, float pitch) {
  platform::Resources* resources = platform::Resources::Current();
  if (!resources) return;
  std::string why;
  auto* clip = dynamic_cast<platform::AudioClip*>(resources->FindResource(clip_path, why));
  if (!clip) return;
  if (!CueSource) {
    CueSource = GetSceneObject().GetComponent<platform::AudioSource>();
    if (!CueSource) {
      CueSource = &GetSceneObject().AddComponent<platform::AudioSource>();
      CueSource->SetPlayOnAwake(false);
      CueSource->SetSpatial(false);
    }
  }
  CueSource->SetPitch(pitch);
  CueSource->PlayOneShot(*clip);
}

void CDiscLevelProcessor::ShowCrossingCue() {
  CDiscLogicController* referee = DiscLogicController.Get();
  if (!referee || !TargetLineKept) return;
  if (referee->SelectedDiscState == EDiscState::OnMoving) {
    if (!CrossingCueShown && referee->IsPassedBetweenOtherDiscs) {
      CrossingCueShown = true;
      if (CNetController* net = CNetController::NetControllerInstance.Get()) net->FlashTargetLine();
      PlayCue("Audio/Crossing", 1.0f);
    }
  } else if (referee->SelectedDiscState == EDiscState::Idle) {
    // The referee takes the throw up a frame after the release: wait until the disc is settled.
    const CDisc* thrown = DiscOf(referee->SelectedDiscGameObject);
    if (thrown && thrown->CurrentDiscState != EDiscState::Idle) return;
    TargetLineKept = false;
    if (CNetController* net = CNetController::NetControllerInstance.Get()) net->ClearAllNets();
  }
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
    PullStep = -1;
    return;
  }
  // The pull-back sound: a tick each 1/8 m further, pitched up with the pull.
  if (const int step = static_cast<int>((std::min(m, 1.0f) - 0.25f) / 0.125f); step > PullStep) {
    PullStep = step;
    PlayCue("Audio/PullBack", 0.8f + 0.07f * static_cast<float>(step));
  }
  DrawForceLine(disc->GetTransform().Position(), pull);
  ForceVectorDirection = -pull;
  ForceVectorPixelCount = 1.0f;
  // The aim shows the outcome: the slide to where the disc will stop, a marker there, and lines
  // that thicken with the pull.
  Vec3 stop;
  bool bounded = false;
  if (PredictedStop(stop, bounded)) {
    DrawAim(stop - disc->GetTransform().Position());
    if (CNetController* net = CNetController::NetControllerInstance.Get()) {
      net->SetAimPower((std::min(m, 1.0f) - 0.25f) / 0.75f);
      if (bounded) {
        net->DrawStopMarker(stop);
      } else {
        net->HideStopMarker();
      }
    }
  }
  DrawTargetLine();
}

bool CDiscLevelProcessor::PredictedStop(Vec3& stop, bool& bounded) const {
  const platform::SceneObject* disc = SelectedDiscGameObject.Get();
  if (!disc || ForceVectorPixelCount == 0.0f) return false;
  const Vec3 start = disc->GetTransform().Position();
  const Vec3 launch = ThrowSpeedFactor() * ForceVectorDirection;
  const Vec3 flat(launch.x, 0.0f, launch.z);
  const float speed = glm::length(flat);
  if (speed < 1e-6f) return false;
  const float slide = CDiscSlidePredictor::ForDisc(*disc, GroundObject.Get()).SlideDistance(speed);
  bounded = std::isfinite(slide) && slide <= kLongestDrawnSlideMeter;
  stop = start + flat / speed * (bounded ? slide : kLongestDrawnSlideMeter);
  return true;
}

// The second argument is an offset from the disc, not a position, unlike the first.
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
  // The release is seen by the game manager and by the processor's own input: only the one that
  // still holds a disc decides whether a throw is on.
  if (const CDisc* thrown = DiscOf(SelectedDiscGameObject)) {
    TargetLineKept = thrown->CurrentDiscState == EDiscState::OnMoving;
    CrossingCueShown = false;
    PullStep = -1;
  }
  if (CNetController* net = CNetController::NetControllerInstance.Get()) {
    if (TargetLineKept) {
      net->ClearAimNets();
    } else {
      net->ClearAllNets();
    }
  }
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

// Blends from 2 to 10 by the share of the maximum count, clamped at both ends. With a count of 1
// and a maximum of 4, t is 0.25 and the factor 4. A maximum of zero or less gives the full 10 and
// avoids a division by zero.
float CDiscLevelProcessor::ThrowSpeedFactor() const {
  const float t = MaxForcePixelCount > 0.0f ? std::clamp(ForceVectorPixelCount / MaxForcePixelCount, 0.0f, 1.0f) : 1.0f;
  return glm::mix(2.0f, 10.0f, t);
}

void CDiscLevelProcessor::ThrowDisc() {
  platform::SceneObject* disc = SelectedDiscGameObject.Get();
  if (!disc) return;
  // Exactly zero is written by a new selection and by a cancelled pull, so the comparison needs no
  // tolerance.
  if (ForceVectorPixelCount == 0.0f) return;
  const float factor = ThrowSpeedFactor();
  // The direction keeps the length of the pull, 0.25 to 1, so the final speed is the factor times
  // that length.
  if (CVelocityController* vc = disc->GetComponent<CVelocityController>()) vc->SetVelocity(factor * ForceVectorDirection, 0.05f);
  if (factor > 0.3f)
    if (CDiscLogicController* referee = DiscLogicController.Get()) referee->SetSelectedDiscState(EDiscState::OnMoving);
}

// Throws with the aim already taken. Unlike OnMouseUp, it keeps the selection and the nets.
void CDiscLevelProcessor::OnSwipe() {
  TouchEnd.Position = platform::Input::PointerPosition();
  ThrowDisc();
}

// ================================================================ referee

void CDiscLevelProcessor::RunLevel() {
  CLevelProcessorBase::RunLevel();
  if (!LevelIsPlayable) return;
  if (CCourseFlyOver* fly = FlyOver.Get(); fly && fly->IsRunning()) {
    // Nothing on the course moves yet; a press only hurries the flight along.
    if (platform::Input::PointerDown()) fly->Skip();
    return;
  }
  GetInputs();
  CheckGameState();
  AdjustCameraTargetObject();
  FrameThrownDisc();
  FindActiveWayPoint();
  SetProgressPercent();
  ShowPassRewardEffectColor();
  CheckAnyDiscIsWaitInGoalPost();
  ShowCrossingCue();
  GlideCameraTarget(platform::Time::DeltaTime());
}

void CDiscLevelProcessor::CheckGameState() {
  CheckAnyDiscOut();
  // In a bonus level, touching a bomb does not lose the game.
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
    // One call per bonus, so the interface is told about each; the count is then set to zero so
    // the next frame does not grant them again.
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
      StartCoinSweep(*d.Get());
      SetGameWin();
    } else if (IsBonusLevel) {
      IsWinStateActive = true;
      StartCoinSweep(*d.Get());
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
  // The coins left on the course are still flying home to be counted.
  if (IsCoinSweepRunning()) return;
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

int CDiscLevelProcessor::StarsEarned() const {
  const bool clean = MissedPassCount == 0;
  const bool great = GreatPassCount > 0;
  return clean && great ? 3 : (clean || great ? 2 : 1);
}

std::string CDiscLevelProcessor::WinHeadline(int stars) {
  switch (stars) {
    case 3: return "Perfect!\nYou Win";
    case 2: return "Well Done!\nYou Win";
    default: return "You Win!";
  }
}

void CDiscLevelProcessor::HealthLost() {
  ++MissedPassCount;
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
  CameraTargetGoal = w + a * f;
  CameraTargetGoalForward = f;
}

void CDiscLevelProcessor::FrameThrownDisc() {
  CDiscLogicController* referee = DiscLogicController.Get();
  if (!referee || referee->SelectedDiscState != EDiscState::OnMoving) return;
  const platform::SceneObject* thrown = referee->SelectedDiscGameObject.Get();
  if (!thrown) return;
  // Measured from where the camera stood at the throw, so the frame follows the disc out and the
  // follow rule brings it back after the stop.
  const Vec3 f = GetActiveForwardDirection();
  const Vec3 s = glm::normalize(glm::cross(kUp, f));
  const Vec3 off = thrown->GetTransform().Position() - CameraTargetOldPostion;
  const float side = glm::dot(off, s);
  const float ahead = glm::dot(off, f);
  CameraTargetGoal = CameraTargetOldPostion + (CameraFrameThrownDiscSideShare * side) * s +
                     std::max(0.0f, ahead - CameraFrameThrownDiscAheadMeter) * f;
  CameraTargetGoal.y = CameraTargetOldPostion.y;
}

void CDiscLevelProcessor::GlideCameraTarget(float dt_sec) {
  platform::SceneObject* target = CameraTargetVirtualObject.Get();
  if (!target) return;
  platform::Transform& t = target->GetTransform();
  if (dt_sec > 0.0f) {
    // The exact step of a critically damped spring towards a goal that holds still over the step:
    // it starts from rest, never passes the goal, and its speed is capped so a far goal is met at
    // a steady pace instead of a lurch.
    const CDiscLogicController* referee = DiscLogicController.Get();
    const bool sliding = referee && referee->SelectedDiscState == EDiscState::OnMoving;
    const float w = std::max(sliding ? CameraFrameThrownDiscFrequencyPerSec : CameraGlideFrequencyPerSec, 0.01f);
    const Vec3 e = t.Position() - CameraTargetGoal;
    const Vec3 k = CameraTargetVelocity + w * e;
    const float decay = std::exp(-w * dt_sec);
    Vec3 v = (CameraTargetVelocity - (w * dt_sec) * k) * decay;
    const float speed = glm::length(v);
    if (speed > CameraGlideMaxSpeedMeterPerSec) v *= CameraGlideMaxSpeedMeterPerSec / speed;
    Vec3 next = CameraTargetGoal + (e + k * dt_sec) * decay;
    // With the speed capped, the step is no longer than the cap allows.
    const Vec3 step = next - t.Position();
    const float max_step = CameraGlideMaxSpeedMeterPerSec * dt_sec;
    if (glm::length(step) > max_step) next = t.Position() + step * (max_step / glm::length(step));
    CameraTargetVelocity = v;
    t.SetPosition(next);
    // The heading turns at the same pace (a bend of the course).
    const Vec3 fwd = t.Forward();
    const Vec3 turned = glm::mix(fwd, CameraTargetGoalForward, 1.0f - std::exp(-w * dt_sec));
    if (glm::length(turned) > 1e-4f) t.SetForward(glm::normalize(turned));
  }
}

void CDiscLevelProcessor::SnapCameraTarget() {
  CameraTargetVelocity = Vec3(0.0f);
  if (platform::SceneObject* target = CameraTargetVirtualObject.Get()) {
    target->GetTransform().SetPosition(CameraTargetGoal);
    if (glm::length(CameraTargetGoalForward) > 1e-4f) target->GetTransform().SetForward(CameraTargetGoalForward);
  }
}

// Going forward needs the rear-most disc past the segment's end, while going back takes just one
// disc behind the previous segment's end.
void CDiscLevelProcessor::FindActiveWayPoint() {
  CDiscLogicController* referee = DiscLogicController.Get();
  if (!referee) return;
  platform::SceneObject* r = referee->GetRearMostDiscGameObject();
  // The last segment has no next one: with four waypoints and index 2 the sizes match, so the
  // index cannot run past the list.
  if (static_cast<int>(WayPointGameObjects.size()) != ActiveWayPointIndex + 2 && IsPassedNextWayPoint(r))
    OnPassedNextWayPoint();
  if (IsPassedPreviousWayPoint()) OnPassPreviousWayPoint();
}

bool CDiscLevelProcessor::IsPassedNextWayPoint(platform::SceneObject* rear_most_disc) {
  const Vec3 f = GetActiveForwardDirection();
  // Compares distances along the course only, so a disc far to the side of the waypoint still
  // passes it.
  return glm::dot(rear_most_disc->GetTransform().Position(), f) > glm::dot(WayPointPosition(ActiveWayPointIndex + 1), f);
}

void CDiscLevelProcessor::OnPassedNextWayPoint() {
  // The old value must be saved and the timer restarted when the index changes, so the bar eases
  // on from where it stood.
  OldProgressPercent = ProgressPercent;
  ProgressBarTimer.Tick();
  ActiveWayPointIndex += 2;
}

bool CDiscLevelProcessor::IsPassedPreviousWayPoint() {
  // The first segment has nothing before it, and the lookups below would use negative indices.
  if (ActiveWayPointIndex < 2) return false;
  const Vec3 a = WayPointPosition(ActiveWayPointIndex - 2);
  const Vec3 b = WayPointPosition(ActiveWayPointIndex - 1);
  // Not normalized: both sides of the comparison carry the same factor, so the outcome is the
  // same.
  const Vec3 e = b - a;
  const float end = glm::dot(b, e);
  for (const auto& d : *DiscGameObjects)
    if (platform::SceneObject* o = d.Get(); o && glm::dot(o->GetTransform().Position(), e) < end) return true;
  return false;
}

// Integer division drops the fraction: with six waypoints, indices 0, 2 and 4 give 0, 40 and 80.
// The start of the last segment stays below 100, which is left for the win. The count must be
// above 1.
float CDiscLevelProcessor::ProgressTarget(int active_way_point_index, int way_point_count) {
  return static_cast<float>((active_way_point_index * 100) / (way_point_count - 1));
}

void CDiscLevelProcessor::SetProgressPercent() {
  ProgressPercent = IsWinStateActive ? 100.0f : ProgressTarget(ActiveWayPointIndex, static_cast<int>(WayPointGameObjects.size()));
  const float t = std::clamp(ProgressBarTimer.Tock(), 0.0f, 1.0f);
  // With an old value of 0, a target of 40 and t = 0.5, the manager gets 20. SetGameWin reads this
  // eased value, not the target.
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
    case EPassState::Great: text = "Great"; coins = RewardOfGreat; ++GreatPassCount; break;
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
    // Waits until the body sleeps, so a disc still rolling is not snatched away; the flag stays
    // set and is looked at again next frame.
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
  // It flies back to its spot on an arc rather than jumping there, held on its path (kinematic)
  // until it lands; no disc can be picked meanwhile.
  platform::RigidBody* rb = disc_obj->GetComponent<platform::RigidBody>();
  CSinusPathController* arc = disc_obj->GetComponent<CSinusPathController>();
  if (!arc) arc = &disc_obj->AddComponent<CSinusPathController>();
  if (rb) rb->SetKinematic(true);
  arc->ParametricDist = 0.0f;
  arc->OnSinusPathCompleted.Set([](platform::SceneObject& disc) {
    if (platform::RigidBody* body = disc.GetComponent<platform::RigidBody>()) {
      body->SetKinematic(false);
      body->SetVelocity(Vec3(0.0f));
      body->SetAngularVelocity(Vec3(0.0f));
    }
  });
  arc->SetParams(disc_obj->GetTransform().Position(), pos, PutBackSpeedMeterPerSec, PutBackArcHeightMeter);
}

void CDiscLevelProcessor::EndLevel() {
  CLevelProcessorBase::EndLevel();
  if (CCourseFlyOver* fly = FlyOver.Get()) fly->Cancel();
  DestroyDiscOnEndGame();
  CSceneUtil::Destroy(CameraTargetVirtualObject.Get(), CObjectPoolingSystem::Instance);
}

void CDiscLevelProcessor::DestroyDiscOnEndGame() {
  // The list keeps its entries afterwards; the next StartLevel replaces it with a new one.
  for (const auto& d : *DiscGameObjects) CSceneUtil::Destroy(d.Get(), CObjectPoolingSystem::Instance);
}
