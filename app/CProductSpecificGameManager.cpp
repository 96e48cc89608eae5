/*
 * Adds joystick graphics, a camera cache and a countdown to the base game flow. StartGame prepares
 * the joystick and the camera references before the base start runs, while RunGame lets the base
 * go first. A missing joystick, selector or gameplay UI is skipped quietly.
 */
#include "app/CProductSpecificGameManager.h"

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "ui/CGameplayUIBase.h"

void CProductSpecificGameManager::Awake() {
  CGameManagerBase::Awake();
  ProductSpecificGameManagerInstance = this;
}

void CProductSpecificGameManager::ApplyJoystickGraphics() {
  if (platform::ui::Joystick* j = Joystick.Get()) j->SetShowGraphics(ShowJoystickGraphics);
}

void CProductSpecificGameManager::CacheCameraRig() {
  platform::ShotSelector* selector = ShotSelector.Get();
  // Without a selector the earlier cached references stay; with one but no camera below it, both
  // become null.
  if (!selector) return;
  platform::VirtualCamera* vcam = selector->GetSceneObject().GetComponentInChildren<platform::VirtualCamera>();
  mVirtualCamera = vcam;
  mFollowOffset = vcam ? vcam->GetSceneObject().GetComponentInChildren<platform::FollowOffset>() : nullptr;
}

void CProductSpecificGameManager::StartGame() {
  ApplyJoystickGraphics();
  CacheCameraRig();
  CGameManagerBase::StartGame();
}

void CProductSpecificGameManager::RunGame() {
  CGameManagerBase::RunGame();
  // Applied again on each run, so a change to ShowJoystickGraphics during play takes effect.
  ApplyJoystickGraphics();
}

void CProductSpecificGameManager::CollectBonus(Vec3 postion, int point, Vec3 screen_offset, bool play_reward_sound) {
  if (CGameplayUIBase* ui = CGameplayUIBase::Instance.Get())
    ui->StartBonusCollectAnim(postion, point, screen_offset, play_reward_sound);
}

void CProductSpecificGameManager::StartCountDown() {
  if (!platform::TypeRegistry::StartRoutine(*this, "CrCountDown"))
    platform::Log::DiagError("CProductSpecificGameManager: the routine CrCountDown is not registered");
}

platform::Routine CProductSpecificGameManager::CrCountDown() {
  auto banner = [](const char* text) {
    // Looked up afresh for each banner, because the UI may come or go between waits.
    if (CGameplayUIBase* ui = CGameplayUIBase::Instance.Get()) ui->PlayAchivementAnim(text);
  };
  banner("3");
  co_await platform::WaitSeconds{0.75f};
  banner("2");
  co_await platform::WaitSeconds{0.75f};
  banner("1");
  co_await platform::WaitSeconds{0.75f};
  banner("Start");
  co_await platform::WaitSeconds{1.0f};
  // Reached after 3 × 0.75 + 1.0 = 3.25 seconds of waits, whether or not a UI showed the banners.
  CountDownComplete = true;
}
