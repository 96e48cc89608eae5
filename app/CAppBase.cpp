#include "app/CAppBase.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include "foundation/CDebugKeys.h"
#include "app/CSceneManagerBase.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "services/CAnalyticsManager.h"
#include "services/CTextManager.h"
#include "ui/CGameplayUIBase.h"
#include "ui/CScreenFader.h"

namespace {

// The engine's game clock; only differences are used.
float Now() { return platform::Time::Now(); }

CAnalyticsManager* Analytics() { return CAnalyticsManager::AnalyticsManagerInstance.Get(); }

}  // namespace

// A missing sibling is reported here and its reference stays empty, so the later steps skip it.
// Without a game manager, for example, no outcome arrives and the machine stays in WaitLevelFinish
// until a button moves it.
void CAppBase::Awake() {
  Instance = this;
  platform::SceneObject& o = GetSceneObject();
  LevelManager = o.GetComponent<CLevelManagerBase>();
  GameManager = o.GetComponent<CGameManagerBase>();
  GameplayUI = o.GetComponent<CGameplayUIBase>();
  UserPersistentData = o.GetComponent<CUserPersistentData>();
  const auto missing = [&](bool absent, const char* what) {
    if (absent)
      platform::Log::DiagError(std::string("CAppBase on '") + o.Path() + "': no " + what +
                               " on the same object; what needs it is skipped");
  };
  missing(!LevelManager, "CLevelManagerBase");
  missing(!GameManager, "CGameManagerBase");
  missing(!GameplayUI, "CGameplayUIBase");
  missing(!UserPersistentData, "CUserPersistentData");
}

bool CAppBase::LoadedByRestart() {
  // With no scene manager the answer is false, which sends Init to the main menu.
  const CSceneManagerBase* sm = CSceneManagerBase::Instance.Get();
  return sm && sm->GetShouldStartGamePlayImmediate();
}

bool CAppBase::DeferredToFader(void (CAppBase::*step)()) {
  CScreenFader* fader = CScreenFader::Instance.Get();
  if (!fader || fader->IsRunningStep()) return false;
  return fader->FadeOutThen([app = platform::Ref<CAppBase>(this), step] {
    if (CAppBase* a = app.Get()) (a->*step)();
  });
}

int CAppBase::GetScore() {
  CUserPersistentData* ud = UserPersistentData.Get();
  return ud ? ud->GetTotalCoins() : 0;
}

// ---- Steps ----

void CAppBase::InitApp() {
  if (CGameplayUIBase* ui = GameplayUI.Get()) ui->Init();
}

void CAppBase::EnterMainMenu() {
  CGameplayUIBase* ui = GameplayUI.Get();
  if (!ui) return;
  ui->EnterMainMenu();
  if (CUserPersistentData* ud = UserPersistentData.Get()) ui->SetMainMenuTotalCoins(ud->GetTotalCoins());
  // The level PLAY starts, numbered as the HUD numbers it.
  const CSceneManagerBase* sm = CSceneManagerBase::Instance.Get();
  ui->SetMainMenuLevel(sm ? sm->GetLevelIndex() : (LevelManager ? LevelManager->LevelInScene + 1 : 1));
}

void CAppBase::EnterRestartMenu() {
  if (CGameplayUIBase* ui = GameplayUI.Get()) ui->EnterRestartMenu();
}

void CAppBase::StartLevel() {
  // Loading comes before the game manager's start, so the level object is already active when the
  // level processor is told to start.
  if (CLevelManagerBase* lm = LevelManager.Get()) lm->LoadLevel();
  if (CGameplayUIBase* ui = GameplayUI.Get()) {
    const CSceneManagerBase* sm = CSceneManagerBase::Instance.Get();
    // The scene manager's number takes precedence. Without it the zero-based index is shown one
    // higher, so LevelInScene 0 reads as level 1; with neither manager the number is 1.
    const int level = sm ? sm->GetLevelIndex() : (LevelManager ? LevelManager->LevelInScene + 1 : 1);
    ui->SetLevel(CTextManager::GetText("") + std::to_string(level));
  }
  if (CGameManagerBase* gm = GameManager.Get()) gm->StartLevel();
  if (CAnalyticsManager* a = Analytics()) {
    // A restart can arrive in two ways: LoadedByRestart covers one that reloaded the scene,
    // IsRestart one that RestartLevel began on this component.
    if (LoadedByRestart() || IsRestart) {
      a->OnLevelRestarted();
    } else {
      a->OnLevelStarted();
    }
  }
}

// Shows the restart screen at once; the RestartEnter state then holds it until the time since
// RestartRefTime exceeds half a second.
void CAppBase::RestartLevel() {
  IsRestart = true;
  AppState = EAppState::RestartEnter;
  if (CGameManagerBase* gm = GameManager.Get()) gm->ReturnedToMainMenu();
  EnterRestartMenu();
  // Must be set before the next update: with an older value RestartEnter would find its half
  // second already over and leave at once.
  RestartRefTime = Now();
  if (CGameManagerBase* gm = GameManager.Get()) gm->OnRestartEntered();
}

// Only files a request. The game manager works through its ending phase in its own updates, while
// EndLevelImmadiate ends the level within the call.
void CAppBase::EndLevel() {
  if (CGameManagerBase* gm = GameManager.Get()) gm->EndLevelRequest();
}

void CAppBase::EndLevelImmadiate() {
  if (CGameManagerBase* gm = GameManager.Get()) gm->ImmadiateEndLevel();
  // Memory is reclaimed as objects are destroyed; there is no collector to wait for.
}

void CAppBase::GamePlayPeriodicUpdates() {
  CGameplayUIBase* ui = GameplayUI.Get();
  CGameManagerBase* gm = GameManager.Get();
  if (!ui || !gm) return;
  ui->SetFeverModePercent(gm->GetFeverModePercent());
  ui->SetProgressPercent(gm->GetProgressPercent());
  ui->SetItemCount(gm->GetItemCount());
  ui->SetCoinCollected(gm->GetCoinCollected());
}

// Sets what needs setting once as a level begins; the figures that change during play go through
// GamePlayPeriodicUpdates.
void CAppBase::GamePlayEntryUpdate() {
  CGameplayUIBase* ui = GameplayUI.Get();
  if (!ui) return;
  if (CGameManagerBase* gm = GameManager.Get()) ui->SetItemName(gm->GetItemName());
  if (CUserPersistentData* ud = UserPersistentData.Get()) ui->SetMainMenuTotalCoins(ud->GetTotalCoins());
}

void CAppBase::DisplayGameResult() {
  CGameManagerBase* gm = GameManager.Get();
  CGameplayUIBase* ui = GameplayUI.Get();
  // Win or Fail can only come from an existing game manager, which is why both branches below use
  // gm without a null check.
  const EEndGameState result = gm ? gm->GetEndGameState() : EEndGameState::YetUndetermined;
  if (result == EEndGameState::Win) {
    if (CAnalyticsManager* a = Analytics()) a->OnLevelCompleted();
    if (ui) {
      ui->SetGameResultText(gm->GetGameResultText());
      ui->SetWinParticlesPosition(gm->GetWinParticlesPosition());
      ui->ShowWinUIs();
      ui->SetCoinCollected(gm->GetCoinCollected());
    }
  } else if (result == EEndGameState::Fail) {
    if (CAnalyticsManager* a = Analytics()) a->OnLevelFailed();
    if (ui) {
      ui->SetGameResultText(gm->GetGameResultText());
      ui->ShowFailUIs();
      ui->SetCoinCollected(gm->GetCoinCollected());
    }
  }
  // Outside the branches, so the data is saved whatever the result was.
  if (CUserPersistentData* ud = UserPersistentData.Get()) ud->Save();
}

// ---- Buttons ----

void CAppBase::StartPlay() {
  if (DeferredToFader(&CAppBase::StartPlay)) return;
  AppState = EAppState::StartLevel;
  if (CGameplayUIBase* ui = GameplayUI.Get()) ui->ShowGamePlayUIs();
}

void CAppBase::OnRestartClicked() {
  if (DeferredToFader(&CAppBase::OnRestartClicked)) return;
  RestartLevel();
}

void CAppBase::OnNextLevelClicked() {
  if (DeferredToFader(&CAppBase::OnNextLevelClicked)) return;
  if (CLevelManagerBase* lm = LevelManager.Get()) lm->NextLevel();
  AppState = EAppState::MainMenu;
  if (CGameManagerBase* gm = GameManager.Get()) gm->ReturnedToMainMenu();
}

void CAppBase::QuitToMainMenu() {
  if (DeferredToFader(&CAppBase::QuitToMainMenu)) return;
  EndLevelImmadiate();
  AppState = EAppState::MainMenu;
  if (CGameManagerBase* gm = GameManager.Get()) gm->ReturnedToMainMenu();
}

void CAppBase::OnNextLevelWithWithMultipliedCoinClicked() {
  if (DeferredToFader(&CAppBase::OnNextLevelWithWithMultipliedCoinClicked)) return;
  if (CLevelManagerBase* lm = LevelManager.Get()) lm->NextLevel();
  CGameManagerBase* gm = GameManager.Get();
  if (CUserPersistentData* ud = UserPersistentData.Get(); ud && gm) {
    // 64-bit so a huge level count cannot wrap into a loss; AddCoins saturates the total.
    const long long tripled = static_cast<long long>(gm->GetCoinCollected()) * 3;
    ud->AddCoins(tripled > INT32_MAX ? INT32_MAX : tripled < INT32_MIN ? INT32_MIN : static_cast<int>(tripled));
  }
  AppState = EAppState::MainMenu;
  if (gm) gm->ReturnedToMainMenu();
}

void CAppBase::PassLevel() {
  if (DeferredToFader(&CAppBase::PassLevel)) return;
  if (CAnalyticsManager* a = Analytics()) a->OnLevelSkipped();
  EndLevelImmadiate();
  OnNextLevelClicked();
}

void CAppBase::OnShowInventoryClicked() {
  if (CGameplayUIBase* ui = CGameplayUIBase::Instance.Get()) ui->ShowWeaponInventory();
}

void CAppBase::OnInventoryCloseClicked() {
  if (CGameplayUIBase* ui = CGameplayUIBase::Instance.Get()) ui->CloseWeaponInventory();
}

void CAppBase::ChangeNextLevel() {
  using platform::Input;
  using platform::Key;
  CLevelManagerBase* lm = LevelManager.Get();
  if (!lm || !CDebugKeys::Enabled()) return;
  const int in_scene = lm->GetLevelInScene();
  const int max = lm->GetMaxLevelCount();
  if (Input::GetKeyDown(Key::N)) {
    lm->ChangeLevelInScene(max == 0 ? in_scene + 1 : (in_scene + 1) % max);
  } else if (Input::GetKeyDown(Key::B)) {
    lm->ChangeLevelInScene(in_scene - 1 < 0 ? max - 1 : in_scene - 1);
  }
}

void CAppBase::LoadLevelAndPlay() {
  if (CLevelManagerBase* lm = LevelManager.Get()) lm->LoadLevel();
  StartPlay();
}

// ---- The state machine ----

void CAppBase::AppStateMachine() {
  switch (AppState) {
    case EAppState::Init:
      InitApp();
      if (LoadedByRestart()) {
        EnterRestartMenu();
        AutoRestartTimeRefSec = Now();
        AppState = EAppState::AutoRestart;
      } else {
        AppState = EAppState::MainMenu;
      }
      break;
    case EAppState::MainMenu:
      EnterMainMenu();
      break;
    case EAppState::RestartEnter:
      EnterRestartMenu();
      if (Now() - RestartRefTime > 0.5f) AppState = EAppState::RestartExit;
      break;
    case EAppState::RestartExit: {
      CLevelManagerBase* lm = LevelManager.Get();
      if (!lm || lm->ShouldReleadSceneAtRestart()) {
        if (CSceneManagerBase* sm = CSceneManagerBase::Instance.Get()) {
          sm->ReloadCurrentScene();
        } else {
          platform::Log::DiagError("CAppBase: a restart needs the scene reloaded but there is no scene manager");
          AppState = EAppState::MainMenu;
        }
      } else if (!DeferredToFader(&CAppBase::LoadLevelAndPlay)) {
        LoadLevelAndPlay();
      }
      break;
    }
    case EAppState::AutoRestart:
      if (Now() - AutoRestartTimeRefSec > AutoRestartDelay) StartPlay();
      break;
    case EAppState::StartLevel:
      StartLevel();
      GamePlayEntryUpdate();
      AppState = EAppState::WaitLevelFinish;
      break;
    case EAppState::WaitLevelFinish: {
      CGameManagerBase* gm = GameManager.Get();
      if (gm && gm->GetEndGameState() != EEndGameState::YetUndetermined) {
        EndLevel();
        AppState = EAppState::ResultDisplay;
      } else {
        GamePlayPeriodicUpdates();
      }
      break;
    }
    case EAppState::ResultDisplay:
      DisplayGameResult();
      AppState = EAppState::Wait;
      break;
    case EAppState::Wait:
      break;
    default:
      throw std::logic_error("CAppBase: application state " + std::to_string(static_cast<int>(AppState)) +
                             " is not implemented");
  }
}
