#pragma once
// The level processor of the disc game: the gameplay the game manager drives while one level is
// played. It spawns the discs and the camera target at the start, picks, aims and throws on the
// pointer (with the aim net), referees the course each frame — health, bombs, falling off, the
// goal post, coins for graded passes, the waypoint pairs of the course and the progress bar, the
// camera follow — and hands the discs back to the pool at the end.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/CLevelProcessorBase.h"
#include "app/EMouseState.h"
#include "app/SMouseData.h"
#include "disc/CCourseFlyOver.h"
#include "disc/CDiscLogicController.h"
#include "disc/CGenericGameObjectContainer.h"
#include "disc/CNetController.h"
#include "disc/CWinCoinSweep.h"
#include "disc/SWinBonusEntry.h"
#include "foundation/CTickTock.h"
#include "foundation/Types.h"
#include "platform/audio/AudioSource.h"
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
  // The camera target glides to where the follow rule puts it (a critically damped spring of this
  // natural frequency, at most this fast), so the view never jumps or overshoots; the rig itself
  // follows the target undamped. During a throw it frames the thrown disc, on a stiffer spring so
  // a fast sideways throw stays in view: sideways it follows this share of the disc's offset,
  // forward it moves once the disc is this far ahead.
  float CameraGlideFrequencyPerSec = 4.0f;
  float CameraGlideMaxSpeedMeterPerSec = 8.0f;
  float CameraFrameThrownDiscFrequencyPerSec = 8.0f;
  float CameraFrameThrownDiscSideShare = 0.85f;
  float CameraFrameThrownDiscAheadMeter = 3.0f;
  Vec3 CameraTargetGoal{0.0f};
  Vec3 CameraTargetGoalForward{0.0f, 0.0f, 1.0f};
  Vec3 CameraTargetVelocity{0.0f};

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
    v("CameraGlideFrequencyPerSec", CameraGlideFrequencyPerSec);
    v("CameraGlideMaxSpeedMeterPerSec", CameraGlideMaxSpeedMeterPerSec);
    v("CameraFrameThrownDiscFrequencyPerSec", CameraFrameThrownDiscFrequencyPerSec);
    v("CameraFrameThrownDiscSideShare", CameraFrameThrownDiscSideShare);
    v("CameraFrameThrownDiscAheadMeter", CameraFrameThrownDiscAheadMeter);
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
  // While the thrown disc slides: the goal keeps it in view (walls and bounces included).
  void FrameThrownDisc();
  // Moves the camera target `dt_sec` along its glide to the goal.
  void GlideCameraTarget(float dt_sec);
  // Puts the target on its goal at once (a level start).
  void SnapCameraTarget();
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
  // Where the aimed throw comes to rest on open ground (walls and discs ignored), from the launch
  // velocity it would get now and the disc's own drag and friction on the level's ground; false
  // when nothing is aimed. `bounded` is false when the slide would not end (no friction), and the
  // point is then the longest slide drawn.
  bool PredictedStop(Vec3& stop, bool& bounded) const;
  // The crossing cue: when the thrown disc first crosses the line between the other discs, the
  // line (kept through the slide) flashes and "Crossing" plays; the line goes when the throw is
  // settled.
  void ShowCrossingCue();
  // The win card's stars for this level's play: three for a level won without a missed pass and
  // with at least one Great, two for either of those, one for a win with neither.
  int StarsEarned() const;
  static std::string WinHeadline(int stars);
  int MissedPassCount = 0;  // this level's, from its start
  int GreatPassCount = 0;
  // A short sound of the game's by resource name ("Audio/Crossing"), if there is such a clip;
  // nothing otherwise.
  void PlayCue(const char* clip_path, float pitch);
  static constexpr float kLongestDrawnSlideMeter = 15.0f;

  // ---- Motion around the play ----
  // A disc put back from the goal post flies there on an arc at this speed, this high.
  float PutBackSpeedMeterPerSec = 5.0f;
  float PutBackArcHeightMeter = 0.9f;
  // The course fly-over of the level's start is running (no disc can be picked meanwhile).
  bool IsFlyOverRunning() const;
  // The fly-over ended: the tutorial hand and a first-launch tutorial under the level start from here.
  void OnCourseFlyOverFinished();
  // A disc put back from the goal post is still on its arc.
  bool IsAnyDiscPuttingBack() const;
  // Whether a press may pick a disc now: the level plays, no fly-over runs and no disc is on its
  // way back to its spot (the pass referee has its own rule on top: the last throw settled).
  bool CanPickDisc() const;
  // The win's coin sweep is still running (the win is declared once it is over).
  bool IsCoinSweepRunning() const;
  CWinCoinSweep* CoinSweep() const { return WinCoinSweep.Get(); }

 private:
  bool LevelIsPlayable = false;
  platform::Ref<CCourseFlyOver> FlyOver;
  platform::Ref<CWinCoinSweep> WinCoinSweep;
  void StartTutorialHand();
  void HoldFirstLaunchTutorial(bool held);
  void StartCoinSweep(platform::SceneObject& scoring_disc);
  platform::Ref<platform::SceneObject> GroundObject;  // the level's ground, for the slide's friction
  platform::Ref<platform::AudioSource> CueSource;
  bool TargetLineKept = false;   // the line between the other discs stays for the slide
  bool CrossingCueShown = false;  // once per throw
  int PullStep = -1;             // the pull-back sound rises a step each 1/8 m of pull
  // Draws the win bonus once per win, shows it on the win card and books it with the level's coins.
  void AwardWinBonus();
  Vec3 WayPointPosition(int index) const;
  static CDisc* DiscOf(const platform::Ref<platform::SceneObject>& obj);
  static CGameManagerBase* GameManager();
};
