#pragma once
// The outermost loop of the game: main menu, a running level, the win or fail result, the short
// restart screen. It owns no gameplay; it drives its siblings on the same scene object (level
// manager, game manager, gameplay interface, user data) and reports level starts and ends to
// analytics.
#include "app/CGameManagerBase.h"
#include "app/CLevelManagerBase.h"
#include "app/CUserPersistentData.h"
#include "app/EAppState.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "ui/CGameplayUIBase.h"

class CAppBase : public platform::Component {
  DP_COMPONENT(CAppBase)

  static platform::Ref<CAppBase> Instance;
  EAppState AppState = EAppState::Init;
  float AutoRestartDelay = 0.5f;
  platform::Ref<CLevelManagerBase> LevelManager;
  platform::Ref<CGameManagerBase> GameManager;
  platform::Ref<CGameplayUIBase> GameplayUI;
  platform::Ref<CUserPersistentData> UserPersistentData;
  float AutoRestartTimeRefSec = 0.0f;
  float RestartRefTime = 0.0f;
  bool IsRestart = false;

  template <class V>
  void Visit(V& v) {
    v("AutoRestartDelay", AutoRestartDelay);
  }

  void Awake() override;
  void Start() override {}
  void Update() override { AppStateMachine(); }

  // Bound to interface buttons.
  virtual void OnRestartClicked();
  virtual void OnNextLevelWithWithMultipliedCoinClicked();
  virtual void OnNextLevelClicked();
  virtual void OnWatchVideoAndGetRewardClicked() {}
  virtual void PassLevel();
  virtual void StartPlay();
  virtual void OnReviveClicked() {}
  // Leaves the level being played for the main menu (the pause panel's Quit); the same level
  // plays again from PLAY.
  virtual void QuitToMainMenu();
  void OnShowInventoryClicked();
  void OnInventoryCloseClicked();
  // Debug level selection with N and B; nothing calls it by itself.
  void ChangeNextLevel();

  // The score analytics reports: the stored coin total.
  virtual int GetScore();

  CLevelManagerBase* GetLevelManager() const { return LevelManager.Get(); }
  CGameManagerBase* GetGameManager() const { return GameManager.Get(); }
  CUserPersistentData* GetUserPersistentData() const { return UserPersistentData.Get(); }

 protected:
  virtual void InitApp();
  virtual void EnterMainMenu();
  virtual void EnterRestartMenu();
  virtual void StartLevel();
  virtual void RestartLevel();
  virtual void EndLevel();
  virtual void EndLevelImmadiate();
  virtual void GamePlayPeriodicUpdates();
  virtual void GamePlayEntryUpdate();
  virtual void DisplayGameResult();
  virtual void AppStateMachine();

 private:
  // Whether the scene manager says this scene was loaded by a restart.
  static bool LoadedByRestart();
  // Hands `step` to the scene's screen fader, which runs it once the old screen is covered; false
  // (run it now) without a live fader or from inside such a step.
  bool DeferredToFader(void (CAppBase::*step)());
  void LoadLevelAndPlay();
};

inline platform::Ref<CAppBase> CAppBase::Instance;
