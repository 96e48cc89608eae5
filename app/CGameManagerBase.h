#pragma once
// Runs one level at a time: the level's state machine (wait, init, run, end request, ending,
// ended), the pointer (press, hold, release, swipe classification), the level's fog and running
// figures, and every moment of the level forwarded to the level processor. Also the services the
// gameplay calls: rewards with their flying labels, camera-shake presets, tutorial hints.
#include <string>

#include "app/CFogSettings.h"
#include "app/CLevelProcessorBase.h"
#include "app/CPointSystems.h"
#include "app/CUserPersistentData.h"
#include "app/EEndGameState.h"
#include "app/EGameManagerState.h"
#include "app/EMouseState.h"
#include "app/SMouseData.h"
#include "foundation/CTickTock.h"
#include "foundation/Types.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/render/Camera.h"
#include "services/CCameraShaker.h"

class CGameManagerBase : public platform::Component {
  DP_COMPONENT(CGameManagerBase)

  static platform::Ref<CGameManagerBase> Instance;
  platform::Ref<CLevelProcessorBase> LevelProcessor;
  CFogSettings FogSettings;
  float GameEndingIntervalSec = 0.5f;
  int TargetFrameRate = 50;
  bool TargetFrameRateEnable = true;
  platform::Ref<platform::Camera> Cam;
  EGameManagerState GameManagerState = EGameManagerState::Wait;
  EEndGameState EndGameState = EEndGameState::YetUndetermined;
  CTickTock GameTimer;
  platform::Ref<CPointSystems> PointSystems;
  platform::Ref<CUserPersistentData> UserPersistentData;
  CTickTock EndGameTimer;
  bool IsInFeverMode = false;
  bool IsPaused = false;  // set by the pause panel: the running level reads no input and runs no rules
  EMouseState MouseState = EMouseState::Idle;
  Vec3 MousePosRef{0.0f};
  Vec3 MousePrevPos{0.0f};
  float MouseDownTime = 0.0f;
  // Coins of the current level, zeroed by StartGame; the lasting total is kept in the user data.
  int CoinCollected = 0;
  float FeverModePercent = 0.0f;
  float ProgressPercent = 0.0f;
  int ItemCount = 0;
  std::string ItemName;
  Vec3 WinParticlesPosition{0.0f};
  platform::Ref<CCameraShaker> CameraShaker;  // not assigned by the base
  // Time and position of the latest press and release. OnMouseUp derives the swipe from them, and
  // the swipe hint reads them too.
  SMouseData TouchStart;
  SMouseData TouchEnd;

  // Passes the settings by name. Running state such as the phase, the outcome and the coin count
  // is left out, as are Cam and UserPersistentData, which Awake finds itself.
  template <class V>
  void Visit(V& v) {
    v("LevelProcessor", LevelProcessor);
    v("FogSettings", FogSettings);
    v("GameEndingIntervalSec", GameEndingIntervalSec);
    v("TargetFrameRate", TargetFrameRate);
    v("TargetFrameRateEnable", TargetFrameRateEnable);
    v("PointSystems", PointSystems);
    v("CameraShaker", CameraShaker);
  }

  void Awake() override;
  void Start() override {}
  void Update() override { GameManagerStateMachine(); }

  // ---- The level ----
  void StartLevel();
  // The work happens in the next update, which calls GameEndingStarted and starts the ending
  // timer.
  void EndLevelRequest() { GameManagerState = EGameManagerState::EndRequest; }
  void ImmadiateEndLevel();
  virtual void ReturnedToMainMenu();
  virtual void OnRestartEntered();
  virtual std::string GetGameResultText();

  void SetEndGameState(EEndGameState val) { EndGameState = val; }
  EEndGameState GetEndGameState() const { return EndGameState; }
  // Looks at the outcome while GetIsGameRunning looks at the phase, so both are true between an
  // outcome being set and the end request.
  bool GetIsGameEnded() const { return EndGameState != EEndGameState::YetUndetermined; }
  bool GetIsGameRunning() const { return GameManagerState == EGameManagerState::Run; }
  void SetProgressPercent(float val) { ProgressPercent = val; }
  float GetProgressPercent() const { return ProgressPercent; }
  void SetCoinCollected(int val) { CoinCollected = val; }
  int GetCoinCollected() const { return CoinCollected; }
  void SetItemCount(int val) { ItemCount = val; }
  int GetItemCount() const { return ItemCount; }
  void SetItemName(std::string val) { ItemName = std::move(val); }
  // Returns a reference to the member, so a caller that needs the old name after SetItemName must
  // copy it.
  const std::string& GetItemName() const { return ItemName; }
  void SetFeverModePercent(float val) { FeverModePercent = val; }
  float GetFeverModePercent() const { return FeverModePercent; }
  bool GetIsInFeverMode() const { return IsInFeverMode; }
  void SetWinParticlesPosition(Vec3 pos) { WinParticlesPosition = pos; }
  Vec3 GetWinParticlesPosition() const { return WinParticlesPosition; }
  CUserPersistentData* GetUserPersistentData() const { return UserPersistentData.Get(); }

  // ---- Services ----
  void CollectReward(Vec3 postion, int point, Vec3 screen_offset, bool play_reward_sound);
  void CollectRewardVeryImportant(Vec3 postion, int point, Vec3 screen_offset);

  // The presets give amplitude, frequency and duration in that order; all of them do nothing when
  // no shaker is assigned.
  void ShakeCameraStrong() { CameraShakeCustom(10.0f, 15.0f, 0.5f); }
  void ShakeCameraWeak() { CameraShakeCustom(3.0f, 10.0f, 0.5f); }
  void ShakeSmall() { CameraShakeCustom(0.5f, 20.0f, 0.05f); }
  void CameraShakeCustom(float amp, float freq, float duration);
  CCameraShaker* GetCameraShaker() const { return CameraShaker.Get(); }

  // These start a routine and return at once; the versions ending in Cr return the routine for the
  // caller to run or await.
  void StartHorizontalDragIndicator(float duration_sec, bool exit_first_drag);
  void StartHorizontalSwipeIndicator(float duration_sec, bool exit_first_drag);
  void StartTapAndDragIndicator(float duration_sec, bool exit_first_drag);
  platform::Routine HorizontalDragIndicatorCr(float duration_sec, bool exit_first_touch);
  platform::Routine StartHorizontalSwipeIndicatorCr(float duration_sec, bool exit_first_touch);
  platform::Routine StartTapAndDragIndicatorCr(float duration_sec, bool exit_first_touch);

  // ---- Hooks for derived game managers ----
  virtual void AdjustFog();
  // An override that leaves out the base must itself reset the figures, publish GameStarted and
  // start the level processor.
  virtual void StartGame();
  virtual void AdjustCam() {}
  virtual void OnMouseDownStart();
  virtual void OnMouseDown();
  // The swipe hooks are called from the base version, which also records TouchEnd.
  virtual void OnMouseUp();
  virtual void OnTurnRight(float delta_x) { (void)delta_x; }
  virtual void OnTurnLeft(float delta_x) { (void)delta_x; }
  virtual void OnSwipe(float swipe_angle_deg) { (void)swipe_angle_deg; }
  // Receives 0 to 90 or 270 to 360, except for a left swipe slightly below level, which arrives as
  // -90 and not as 270.
  virtual void OnSwipeUp(float swipe_ang_deg) { (void)swipe_ang_deg; }
  virtual void OnSwipeDown(float swipe_ang_deg) { (void)swipe_ang_deg; }
  virtual void GetInputs();
  virtual void ProcessFeverMode() {}
  virtual void UpdateGameState() {}
  virtual void InitStateHandler() {}
  virtual void RunGame();
  virtual void GameEndingStarted();
  virtual void EndGame();
  virtual void GameManagerStateMachine();

  // The swipe bearing of a release, clockwise from straight up: 0 up, 90 right, 180 down, 270 left.
  static float SwipeBearing(float delta_x, float delta_y);
  // Whether a press-to-release time counts as a swipe (compared in double precision).
  static bool IsSwipeTime(float elapsed_sec);

 private:
  // Selects the indicator and the exit test within the one shared routine.
  enum class Hint { HorizontalDrag, HorizontalSwipe, TapAndDrag };
  platform::Routine HintCr(Hint hint, float duration_sec, bool exit_first_touch);
  // Limits the missing-camera report to one per component, although every level start looks for
  // the camera.
  bool reported_missing_cam_ = false;
};

// Being inline, this is one shared variable however many source files include the header.
inline platform::Ref<CGameManagerBase> CGameManagerBase::Instance;
