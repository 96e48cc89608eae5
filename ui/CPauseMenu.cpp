#include "ui/CPauseMenu.h"

#include "app/CAppBase.h"
#include "app/CGameManagerBase.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "ui/CScreenFader.h"

namespace {
void Show(const platform::Ref<platform::SceneObject>& o, bool shown) {
  if (platform::SceneObject* obj = o.Get()) obj->SetActive(shown);
}
bool FaderWaiting() {
  const CScreenFader* f = CScreenFader::Instance.Get();
  return f && f->IsWaiting();
}
}  // namespace

void CPauseMenu::Awake() {
  Show(PausePanel, false);
  Show(QuitPanel, false);
}

bool CPauseMenu::IsAskingToQuit() const {
  const platform::SceneObject* q = QuitPanel.Get();
  return q && q->ActiveSelf();
}

void CPauseMenu::Update() {
  CAppBase* app = CAppBase::Instance.Get();
  if (!app) return;
  // A level that ended or was left some other way takes its pause with it.
  if (paused_ && app->AppState != EAppState::WaitLevelFinish) SetPaused(false);
  if (IsAskingToQuit() && app->AppState != EAppState::MainMenu) Show(QuitPanel, false);
  if (!platform::Input::GetKeyDown(platform::Key::Escape)) return;
  if (app->AppState == EAppState::WaitLevelFinish) {
    SetPaused(!paused_);
  } else if (app->AppState == EAppState::MainMenu) {
    Show(QuitPanel, !IsAskingToQuit());
  }
}

void CPauseMenu::OnDisable() {
  if (paused_) SetPaused(false);
}

void CPauseMenu::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) {
    time_scale_before_ = platform::Time::TimeScale();
    platform::Time::SetTimeScale(0.0f);
  } else {
    platform::Time::SetTimeScale(time_scale_before_);
  }
  if (CAppBase* app = CAppBase::Instance.Get())
    if (CGameManagerBase* gm = app->GetGameManager()) gm->IsPaused = paused;
  Show(PausePanel, paused);
}

void CPauseMenu::OnResumeClicked() { SetPaused(false); }

// Behind a screen fade the level stays paused until the step runs (Update lets go then), so
// nothing of play moves under the fade.
void CPauseMenu::OnRestartClicked() {
  if (CAppBase* app = CAppBase::Instance.Get()) app->OnRestartClicked();
  if (!FaderWaiting()) SetPaused(false);
}

void CPauseMenu::OnQuitLevelClicked() {
  if (CAppBase* app = CAppBase::Instance.Get()) app->QuitToMainMenu();
  if (!FaderWaiting()) SetPaused(false);
}

void CPauseMenu::OnQuitGameClicked() {
  Show(QuitPanel, false);
  GetWorld().RequestQuit();
}

void CPauseMenu::OnStayClicked() { Show(QuitPanel, false); }
