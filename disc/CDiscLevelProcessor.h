#pragma once
// The level processor of the disc game: the gameplay the game manager drives while one level is
// played. It spawns the discs and the camera target at the start, picks, aims and throws on the
// pointer (with the aim net), referees the course each frame — health, bombs, falling off, the
// goal post, coins for graded passes, the waypoint pairs of the course and the progress bar, the
// camera follow — and hands the discs back to the pool at the end.
#include <memory>
#include <utility>
#include <vector>

#include "app/CLevelProcessorBase.h"
#include "app/EMouseState.h"
#include "app/SMouseData.h"
#include "disc/CDiscLogicController.h"
#include "disc/CGenericGameObjectContainer.h"
#include "disc/CNetController.h"
#include "disc/SWinBonusEntry.h"
#include "foundation/CTickTock.h"
#include "foundation/Types.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/render/CameraRig.h"

class CDisc;
class CGameManagerBase;

class CDiscLevelProcessor : public CLevelProcessorBase {
  DP_COMPONENT(CDiscLevelProcessor)

  // The processor of the level being played. Published when its level becomes active (and, until
  // a level does, by the processor created last).
  static inline platform::Ref<CDiscLevelProcessor> DiscLevelProcessorInstance;

  platform::Ref<platform::ShotSelector> SkyrigCamera;
  float SkyRigOrtographicSize = 0.7f;  // declared; not read
  platform::Ref<CGenericGameObjectContainer> DiscPrefabs;
  platform::Ref<platform::SceneObject> CameraTargetVirtualPrefab;
  float DistanceBetweenCameraTargetAndRearMostDisc = 0.2f;
  std::vector<platform::Ref<platform::SceneObject>> WayPointGameObjects;
  std::vector<platform::Ref<platform::SceneObject>> RoadCenterGameObjects;  // declared; not read
  Rgba PassRewardEffectColor{1.0f, 1.0f, 1.0f, 1.0f};
  int RewardOfGreat = 250;
  int RewardOfVeryGood = 150;
  int RewardOfGood = 50;
  bool IsBonusLevel = false;
  int ActiveWayPointIndex = 0;
  platform::Ref<platform::SceneObject> SelectedDiscGameObject;
  std::vector<platform::Ref<platform::SceneObject>> DiscSpawnPointObjects;
  std::shared_ptr<DiscList> DiscGameObjects = std::make_shared<DiscList>();
  platform::Ref<platform::VirtualCamera> mSkyrigVirtualCamera;
  platform::Ref<platform::FollowOffset> mSkyrigTransposer;
  SMouseData TouchStart;
  SMouseData TouchEnd;
  EMouseState MouseState = EMouseState::Idle;
  platform::Ref<CDiscLogicController> DiscLogicController;
  float AimVectorTurnDegree = 0.0f;
  float RotatingDeltaAngle = 0.5f;
  Vec3 ForceVectorDirection{0.0f};
  float MaxForcePixelCount = 0.0f;
  float ForceVectorPixelCount = 0.0f;
  bool AimTurnDirectionRight = true;
  platform::Ref<platform::SceneObject> CameraTargetVirtualObject;
  CTickTock CameraMoverTimer;
  Vec3 CameraTargetOldPostion{0.0f};
  Vec3 LevelForwardDirection{0.0f};
  float ProgressPercent = 0.0f;
  CTickTock ProgressBarTimer;
  float OldProgressPercent = 0.0f;
  CTickTock ReachGoalPostTimer;
  Vec3 SelectedDiscPos{0.0f};
  Vec3 InputIndicatorTapPoint{0.0f};
  int FrameCounter = 0;
  int Health = 3;
  bool IsDiscAtBorder = false;
  Vec3 CameraTargetObjPosBeforeDiscSelected{0.0f};
  CTickTock CameraBorderAdjustingTimer;
  Vec3 CameraTargetObjTargetPosWhenDiscCloseBorder{0.0f};
  bool IsWinStateActive = false;
  // Positions of the discs other than the selected one, taken at the last selection.
  std::vector<std::pair<platform::Ref<platform::SceneObject>, Vec3>> DiscPosPair;
  // The coins a win may add, drawn by weight from the shared generator when the level is won.
  std::vector<SWinBonusEntry> WinBonusTable;
  int WinBonusCoins = 0;  // drawn at the last win, 0 before

  template <class V>
  void Visit(V& v) {
    v("SkyrigCamera", SkyrigCamera);
    v("SkyRigOrtographicSize", SkyRigOrtographicSize);
    v("DiscPrefabs", DiscPrefabs);
    v("CameraTargetVirtualPrefab", CameraTargetVirtualPrefab);
    v("DistanceBetweenCameraTargetAndRearMostDisc", DistanceBetweenCameraTargetAndRearMostDisc);
    v("WayPointGameObjects", WayPointGameObjects);
    v("RoadCenterGameObjects", RoadCenterGameObjects);
    v("PassRewardEffectColor", PassRewardEffectColor);
    v("RewardOfGreat", RewardOfGreat);
    v("RewardOfVeryGood", RewardOfVeryGood);
    v("RewardOfGood", RewardOfGood);
    v("IsBonusLevel", IsBonusLevel);
    v("WinBonusTable", WinBonusTable);
  }

  // ---- Hooks ----
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;
  void StartLevel() override;
  void RunLevel() override;
  void EndLevel() override;
  void OnMouseDownStart() override;
  void OnMouseDown() override;
  void OnMouseUp() override;

  // Makes this the processor every disc-game class reaches (its level is being shown).
  void PublishInstance() { DiscLevelProcessorInstance = this; }

  // ---- Set-up ----
  void SetDiscSpawnPoints(std::vector<platform::Ref<platform::SceneObject>> list) {
    DiscSpawnPointObjects = std::move(list);
  }
  void SpawnDiscs();
  void SetCameraTarget(platform::SceneObject* target);
  Vec3 GetActiveForwardDirection();
  void AdjustCameraInitialSettings();

  // ---- Selection, aim and throw ----
  void GetInputs();
  void SelectDisc();
  void SetOtherDiscPos(platform::SceneObject* selected_disc);
  void TakeAim();
  void DrawForceLine(Vec3 from, Vec3 to);
  void DrawAim(Vec3 aim_pos);
  void DrawTargetLine();
  void ThrowDisc();
  void OnSwipe();

  // ---- Referee ----
  void CheckGameState();
  void CheckAnyDiscOut();
  void CheckCollidedWithBomb();
  void CheckHealthBonusCollected();
  void CheckReachGoalPost();
  void SetGameLose();
  void SetGameWin();
  void HealthLost();
  void HealthGain();
  void CheckSuccesfullPass();
  void AdjustCameraTargetObject();
  void FindActiveWayPoint();
  bool IsPassedNextWayPoint(platform::SceneObject* rear_most_disc);
  void OnPassedNextWayPoint();
  bool IsPassedPreviousWayPoint();
  void OnPassPreviousWayPoint() { ActiveWayPointIndex -= 2; }
  void SetProgressPercent();
  void ShowPassRewardEffectColor();
  void CheckAnyDiscIsWaitInGoalPost();
  void SpawnDiscOldPos(platform::SceneObject* disc_obj);
  void DestroyDiscOnEndGame();

  // A bonus drawn from WinBonusTable by weight: 0 for an empty table, or one whose weights are
  // not positive (reported, naming the level).
  int DrawWinBonus() const;
  // The progress target for a waypoint index, 0..100, in whole numbers.
  static float ProgressTarget(int active_way_point_index, int way_point_count);
  // Whether the level's authored data can be played: waypoints (an even number, at least two,
  // all assigned), spawn points, and a disc template under key 0. Each fault is reported once on
  // the diagnostics channel, naming the object and the field.
  bool ValidateLevel() const;
  // The last start found the level playable; a level that is not runs no rules at all.
  bool IsLevelPlayable() const { return LevelIsPlayable; }
  // The launch speed factor of an aim (2..10): the top of the range unless a full-force length
  // is set.
  float ThrowSpeedFactor() const;

 private:
  bool LevelIsPlayable = false;
  // Draws the win bonus once per win, shows it on the win card and books it with the level's coins.
  void AwardWinBonus();
  Vec3 WayPointPosition(int index) const;
  static CDisc* DiscOf(const platform::Ref<platform::SceneObject>& obj);
  static CGameManagerBase* GameManager();
};
