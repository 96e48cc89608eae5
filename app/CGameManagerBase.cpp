#include "app/CGameManagerBase.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "foundation/CGameSubjects.h"
#include "foundation/CObserverArgs.h"
#include "foundation/CSOA.h"
#include "foundation/CTime.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSettings.h"
#include "ui/CGameplayUIBase.h"

void CGameManagerBase::Awake() {
  GameTimer = CTickTock();
  // Only an active camera on this object or below it is taken. It is looked up once, so a camera
  // activated later is not picked up here.
  Cam = GetSceneObject().GetComponentInChildren<platform::Camera>(platform::Include::ActiveOnly);
  UserPersistentData = GetSceneObject().GetComponent<CUserPersistentData>();
  if (TargetFrameRateEnable) platform::Time::SetTargetFrameRate(TargetFrameRate);
  Instance = this;
}

// ---- The level ----

void CGameManagerBase::StartLevel() {
  // A fresh timer drops whatever the previous level's ending left in it.
  EndGameTimer = CTickTock();
  StartGame();
  // These two lines must follow StartGame, which sets the state to Wait. In the other order the
  // machine would stay in Wait and RunGame would not be reached.
  GameManagerState = EGameManagerState::Init;
  // Clears the last outcome. CAppBase polls this value, so a leftover Win would finish the new
  // level on its first check.
  EndGameState = EEndGameState::YetUndetermined;
  GameTimer.Tick();
}

void CGameManagerBase::StartGame() {
  ProgressPercent = 0.0f;
  ItemCount = 0;
  CoinCollected = 0;
  FeverModePercent = 0.0f;
  if (platform::Camera* cam = Cam.Get()) {
    // A default spot for the celebration; gameplay can replace it through SetWinParticlesPosition
    // before the level is won.
    WinParticlesPosition = cam->GetTransform().Position();
  } else if (!reported_missing_cam_) {
    // The scene must put a camera under the game manager; without one the celebration is placed
    // at the origin rather than stopping every level start.
    reported_missing_cam_ = true;
    platform::Log::DiagError("CGameManagerBase on '" + GetSceneObject().Path() +
                             "': no active camera on the object or below it; win particles go to the origin");
  }
  MouseState = EMouseState::Idle;
  GameManagerState = EGameManagerState::Wait;
  AdjustCam();
  // The arguments live on the stack, so a subscriber must not keep the pointer after Publish
  // returns. Subscribers are told before the level processor starts.
  CObserverArgs args;
  CSOA::Publish(CGameSubjects::GameStarted, &args);
  if (CLevelProcessorBase* p = LevelProcessor.Get()) p->StartLevel();
}

// Calls EndGame directly from whatever state the machine is in, with neither GameEndingStarted nor
// the interval.
void CGameManagerBase::ImmadiateEndLevel() {
  EndGame();
  GameManagerState = EGameManagerState::Ended;
}

void CGameManagerBase::ReturnedToMainMenu() {
  if (CLevelProcessorBase* p = LevelProcessor.Get()) p->ReturnedToMainMenu();
}

void CGameManagerBase::OnRestartEntered() {
  if (CLevelProcessorBase* p = LevelProcessor.Get()) p->OnRestartEntered();
}

std::string CGameManagerBase::GetGameResultText() {
  switch (EndGameState) {
    case EEndGameState::Win:
      return "Perfect!\nYou Win";
    case EEndGameState::Fail:
      return "Failed";
    default:
      return "";
  }
}

void CGameManagerBase::GameManagerStateMachine() {
  switch (GameManagerState) {
    case EGameManagerState::Wait:
      break;
    case EGameManagerState::Init:
      InitStateHandler();
      // Set after the handler returns, so a state chosen inside InitStateHandler is replaced by
      // Run.
      GameManagerState = EGameManagerState::Run;
      break;
    case EGameManagerState::Run:
      RunGame();
      break;
    case EGameManagerState::EndRequest:
      // Changed before the hook is called, so a GameEndingStarted override that ends the level
      // immediately keeps its Ended state.
      GameManagerState = EGameManagerState::Ending;
      GameEndingStarted();
      EndGameTimer.Tick();
      break;
    case EGameManagerState::Ending:
      // With the default 0.5 the level stays in Ending until the timer reads more than half a
      // second; only then does the processor get EndLevel.
      if (EndGameTimer.Tock() > GameEndingIntervalSec) {
        EndGame();
        GameManagerState = EGameManagerState::Ended;
      }
      break;
    case EGameManagerState::Ended:
      break;
    default:
      throw std::logic_error("CGameManagerBase: game manager state " +
                             std::to_string(static_cast<int>(GameManagerState)) + " is not implemented");
  }
}

void CGameManagerBase::RunGame() {
  if (IsPaused) return;  // the pause panel: no pointer, no rules, until it is closed
  GetInputs();
  AdjustCam();
  ProcessFeverMode();
  AdjustFog();
  if (CLevelProcessorBase* p = LevelProcessor.Get()) p->RunLevel();
}

void CGameManagerBase::GameEndingStarted() {
  if (CLevelProcessorBase* p = LevelProcessor.Get()) p->LevelEndingStarted();
}

void CGameManagerBase::EndGame() {
  if (CLevelProcessorBase* p = LevelProcessor.Get()) p->EndLevel();
}

void CGameManagerBase::AdjustFog() {
  // Starts from the current fog and writes the whole struct back, so fields not set below keep
  // their values.
  platform::FogSettings fog = platform::RenderSettings::Fog();  // the density stays as it is
  fog.enabled = FogSettings.FogEnable;
  fog.color = FogSettings.FogColor;
  fog.start = FogSettings.FogStartDistance;
  fog.end = FogSettings.FogEndDistance;
  switch (FogSettings.mFogMode) {
    case EFogMode::Exponential:
      fog.mode = platform::FogMode::Exponential;
      break;
    case EFogMode::ExponentialSquared:
      fog.mode = platform::FogMode::ExponentialSquared;
      break;
    // Linear itself and any number outside the enum both end here.
    default:
      fog.mode = platform::FogMode::Linear;
      break;
  }
  platform::RenderSettings::SetFog(fog);
}

// ---- Pointer ----

void CGameManagerBase::GetInputs() {
  using platform::Input;
  switch (MouseState) {
    case EMouseState::Idle:
      if (Input::PointerDown()) {
        // The first frame of a press gives both calls, so a hold handler also sees a press that is
        // released on the next frame.
        OnMouseDownStart();
        OnMouseDown();
        MouseState = EMouseState::Down;
      }
      break;
    case EMouseState::Down:
      // The release frame calls OnMouseUp in place of OnMouseDown.
      if (Input::PointerUp()) {
        OnMouseUp();
        MouseState = EMouseState::Up;
      } else {
        OnMouseDown();
      }
      break;
    case EMouseState::Up:
      // Up lasts for one pass, in which no new press is looked for.
      MouseState = EMouseState::Idle;
      break;
  }
}

void CGameManagerBase::OnMouseDownStart() {
  TouchStart.Time = CTime::GetInstance().GetTime();
  TouchStart.Position = platform::Input::PointerPosition();
  if (CLevelProcessorBase* p = LevelProcessor.Get()) p->OnMouseDownStart();
}

void CGameManagerBase::OnMouseDown() {
  if (CLevelProcessorBase* p = LevelProcessor.Get()) p->OnMouseDown();
}

float CGameManagerBase::SwipeBearing(float delta_x, float delta_y) {
  // atan2 measures counterclockwise from the right; subtracting 90 degrees and flipping the sign
  // gives a clockwise bearing from up. Right (100, 0): 0 - 90 = -90, returned as 90. Left (-100,
  // 0): 180 - 90 = 90, returned as 360 - 90 = 270.
  const float a = std::atan2(delta_y, delta_x) * 57.29578f - 90.0f;
  return a > 0.0f ? 360.0f - a : -a;
}

bool CGameManagerBase::IsSwipeTime(float elapsed_sec) {
  // Widening matters at the lower edge: 0.001f is slightly above 0.001 in double and passes,
  // whereas a float comparison would call them equal and refuse it. Exactly 0.25 counts as a
  // swipe.
  const double e = elapsed_sec;
  return e <= 0.25 && e > 0.001;
}

// Classifies the gesture by duration first, then by vertical travel, then by total length. OnSwipe
// is called for each gesture short enough in time, even one that moved too little for a direction.
void CGameManagerBase::OnMouseUp() {
  using platform::Log;
  using platform::NumberText;
  TouchEnd.Time = CTime::GetInstance().GetTime();
  TouchEnd.Position = platform::Input::PointerPosition();
  const float dx = TouchEnd.Position.x - TouchStart.Position.x;
  const float dy = TouchEnd.Position.y - TouchStart.Position.y;
  const float elapsed = TouchEnd.Time - TouchStart.Time;
  const float bearing = SwipeBearing(dx, dy);

  if (IsSwipeTime(elapsed)) {
    Log::Info("Swipe Ang: " + NumberText(bearing) + " delta_x: " + NumberText(dx) + " delta_y: " + NumberText(dy));
    OnSwipe(bearing);
    if (dy > 50.0f) {
      OnSwipeUp(bearing);
      Log::Info("SWIPE UP");
    } else if (dy < -50.0f) {
      OnSwipeDown(bearing);
      Log::Info("SWIPE DOWN");
    } else if (std::sqrt(dx * dx + dy * dy) > 50.0f) {
      // Mostly sideways: taken as forward when it leans forward enough.
      if (bearing >= 0.0f && bearing <= 90.0f) {
        OnSwipeUp(bearing);
      } else if (bearing >= 270.0f && bearing <= 360.0f) {
        OnSwipeUp(bearing);
      } else if (bearing >= 255.0f && bearing < 270.0f) {
        OnSwipeUp(-90.0f);
      } else if (bearing > 90.0f && bearing <= 105.0f) {
        OnSwipeUp(90.0f);
      } else {
        Log::Info("Try check forward swipe but angle limit is exceed threshold");
      }
    } else {
      Log::Info("Very Small Swipe");
    }
  } else {
    Log::Info("No Swipe: elp_time: " + NumberText(elapsed));
  }
  // Told last and for every release, swipe or not, so the swipe hooks have already run.
  if (CLevelProcessorBase* p = LevelProcessor.Get()) p->OnMouseUp();
}

// ---- Services ----

void CGameManagerBase::CollectReward(Vec3 postion, int point, Vec3 screen_offset, bool play_reward_sound) {
  if (CGameplayUIBase* ui = CGameplayUIBase::Instance.Get()) {
    ui->StartPointCollectAnim(postion, point, screen_offset, play_reward_sound);
  } else {
    // No interface to fly a label to the counter: book the coins now so none is lost.
    CUserPersistentData::BookCoins(point);
  }
  // The level's own count rises at once on both paths, without waiting for the label's flight.
  CoinCollected += point;
}

void CGameManagerBase::CollectRewardVeryImportant(Vec3 postion, int point, Vec3 screen_offset) {
  if (CGameplayUIBase* ui = CGameplayUIBase::Instance.Get()) {
    ui->StartPointCollectAnimVeryImportant(postion, point, screen_offset);
  } else {
    CUserPersistentData::BookCoins(point);
  }
  CoinCollected += point;
}

void CGameManagerBase::CameraShakeCustom(float amp, float freq, float duration) {
  if (CCameraShaker* shaker = CameraShaker.Get()) shaker->Shake(amp, freq, duration);
}

void CGameManagerBase::StartHorizontalDragIndicator(float duration_sec, bool exit_first_drag) {
  StartRoutine(HorizontalDragIndicatorCr(duration_sec, exit_first_drag));
}

void CGameManagerBase::StartHorizontalSwipeIndicator(float duration_sec, bool exit_first_drag) {
  StartRoutine(StartHorizontalSwipeIndicatorCr(duration_sec, exit_first_drag));
}

void CGameManagerBase::StartTapAndDragIndicator(float duration_sec, bool exit_first_drag) {
  StartRoutine(StartTapAndDragIndicatorCr(duration_sec, exit_first_drag));
}

platform::Routine CGameManagerBase::HorizontalDragIndicatorCr(float duration_sec, bool exit_first_touch) {
  return HintCr(Hint::HorizontalDrag, duration_sec, exit_first_touch);
}

platform::Routine CGameManagerBase::StartHorizontalSwipeIndicatorCr(float duration_sec, bool exit_first_touch) {
  return HintCr(Hint::HorizontalSwipe, duration_sec, exit_first_touch);
}

platform::Routine CGameManagerBase::StartTapAndDragIndicatorCr(float duration_sec, bool exit_first_touch) {
  return HintCr(Hint::TapAndDrag, duration_sec, exit_first_touch);
}

// Shows one hint, waits, and hides it. A duration of zero or less hides it again without waiting.
// The routine reads members through this between waits, so the game manager must outlive it.
platform::Routine CGameManagerBase::HintCr(Hint hint, float duration_sec, bool exit_first_touch) {
  // The interface is looked up at each show and hide: it may be gone before the hint ends.
  auto show = [hint] {
    CGameplayUIBase* ui = CGameplayUIBase::Instance.Get();
    if (!ui) return;
    switch (hint) {
      case Hint::HorizontalDrag: ui->ShowHorizontalDragIndicator(); break;
      case Hint::HorizontalSwipe: ui->ShowHorizontalSwipeIndicator(); break;
      case Hint::TapAndDrag: ui->ShowTapAndDragIndicator(); break;
    }
  };
  auto hide = [hint] {
    CGameplayUIBase* ui = CGameplayUIBase::Instance.Get();
    if (!ui) return;
    switch (hint) {
      case Hint::HorizontalDrag: ui->HideHorizontalDragIndicator(); break;
      case Hint::HorizontalSwipe: ui->HideHorizontalSwipeIndicator(); break;
      case Hint::TapAndDrag: ui->HideTapAndDragIndicator(); break;
    }
  };
  auto exit_now = [this, hint] {
    // A swipe is known only after release, so the last press and release times are compared.
    // During a later press TouchStart is newer than TouchEnd, the difference is negative and the
    // test fails.
    if (hint == Hint::HorizontalSwipe) return IsSwipeTime(TouchEnd.Time - TouchStart.Time);
    return platform::Input::PointerHeld();
  };

  show();
  const float ref_time = CTime::GetInstance().GetTime();
  while (CTime::GetInstance().GetTime() - ref_time < duration_sec) {
    if (hint == Hint::HorizontalDrag) {
      // The drag hint checks time and touch every half second, so a duration of 1.2 ends at about
      // 1.5, and a press between two checks goes unnoticed. The other hints check on each frame.
      co_await platform::WaitSeconds{0.5f};
    } else {
      co_await platform::NextFrame{};
    }
    if (exit_first_touch && exit_now()) break;
  }
  hide();
}
