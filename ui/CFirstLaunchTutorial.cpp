#include "ui/CFirstLaunchTutorial.h"

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/storage/SettingsStore.h"
#include "ui/CGameplayUIBase.h"

bool CFirstLaunchTutorial::Seen(const std::string& key) {
  platform::SettingsStore* store = platform::SettingsStore::Current();
  return store != nullptr && store->GetInt(key, 0) != 0;
}

void CFirstLaunchTutorial::SetSeen(const std::string& key, bool seen) {
  platform::SettingsStore* store = platform::SettingsStore::Current();
  if (store == nullptr) {
    platform::Log::DiagWarning("no stored-settings store is open: '" + key + "' is not kept");
    return;
  }
  store->SetInt(key, seen ? 1 : 0);
}

void CFirstLaunchTutorial::OnEnable() {
  ShowExtras(false);
  // The level is shown when play starts; the game's hints start in the same frame, after this.
  PendingStart = true;
}

void CFirstLaunchTutorial::OnDisable() {
  PendingStart = false;
  StartHeld = false;
  if (IsPlaying) {
    IsPlaying = false;
    if (CTouchGestureUI* gesture = Gesture.Get()) gesture->StopImmediate();
  }
  ShowExtras(false);
}

void CFirstLaunchTutorial::Update() {
  if (PendingStart) {
    if (StartHeld) return;
    PendingStart = false;
    PlayIfNotSeen();
    return;
  }
  if (!IsPlaying) return;
  if (platform::Input::PointerDown()) {
    StopTutorial();
    return;
  }
  HideHint();
}

void CFirstLaunchTutorial::PlayIfNotSeen() {
  if (IsPlaying || Seen(SeenKey)) return;
  IsPlaying = true;
  platform::Log::Info("first-launch tutorial: shown on '" + GetSceneObject().Path() + "'");
  ShowExtras(true);
  if (CTouchGestureUI* gesture = Gesture.Get()) {
    gesture->StopImmediate();
    gesture->Play();
  }
  HideHint();
}

void CFirstLaunchTutorial::HideHint() {
  CGameplayUIBase* ui = CGameplayUIBase::Instance.Get();
  if (HideTapAndDragHint && ui != nullptr) ui->HideTapAndDragIndicator();
}

void CFirstLaunchTutorial::StopTutorial() {
  if (!IsPlaying) return;
  IsPlaying = false;
  if (CTouchGestureUI* gesture = Gesture.Get()) gesture->StopImmediate();
  ShowExtras(false);
  SetSeen(SeenKey, true);
  platform::Log::Info("first-launch tutorial: ended by the first press");
}

void CFirstLaunchTutorial::ShowExtras(bool shown) {
  for (const auto& extra : Extras)
    if (platform::SceneObject* o = extra.Get()) o->SetActive(shown);
}
