#include "ui/CGameplayUIBase.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

void CGameplayUIBase::Show(const platform::Ref<platform::SceneObject>& o, bool shown) {
  if (platform::SceneObject* so = o.Get()) so->SetActive(shown);
}

void CGameplayUIBase::Awake() {
  Instance = this;
  HideTapAndDragIndicator();
}

void CGameplayUIBase::Start() {}

void CGameplayUIBase::Update() {
  if (ForceFeverModeOff) Show(FeverModePanel, false);
  if (ForceProgressBarOff) Show(ProgressBar, false);
}

void CGameplayUIBase::Init() {
  SetGameResultText("");
  Show(PanalGameEndWithSuccess, false);
  Show(PanalGameEndWithFail, false);
}

void CGameplayUIBase::EnterMainMenu() {
  SetGameResultText("");
  Show(MainMenuPanel, true);
  Show(GamePlayPanel, false);
  Show(PanalGameEndWithSuccess, false);
  Show(PanalGameEndWithFail, false);
  Show(RestartPanel, false);
}

void CGameplayUIBase::SetMainMenuTotalCoins(int val) { (void)val; }

void CGameplayUIBase::EnterRestartMenu() {
  SetGameResultText("");
  Show(MainMenuPanel, false);
  Show(GamePlayPanel, false);
  Show(RestartPanel, true);
  Show(PanalGameEndWithSuccess, false);
  Show(PanalGameEndWithFail, false);
}

void CGameplayUIBase::ShowGamePlayUIs() {
  if (ShowGoodLuckAnim) PlayAchivementAnim("Good Luck");
  Show(MainMenuPanel, false);
  Show(GamePlayPanel, true);
  if (platform::SceneObject* p = ParticlesWinInstance.Get()) GetWorld().Destroy(*p);
  ParticlesWinInstance = nullptr;
  Show(RestartPanel, false);
}

void CGameplayUIBase::SetLevel(const std::string& level) { (void)level; }
void CGameplayUIBase::SetFeverModePercent(float val) { (void)val; }
void CGameplayUIBase::SetProgressPercent(float val) { (void)val; }
void CGameplayUIBase::SetItemCount(int val) { (void)val; }
void CGameplayUIBase::SetItemName(const std::string& val) { (void)val; }
void CGameplayUIBase::SetCoinCollected(int val) { CoinCollected = val; }
void CGameplayUIBase::SetGameResultText(const std::string& val) { (void)val; }

void CGameplayUIBase::ShowWinUIs() {
  InitWinParticles(WinParticlesRelToCam);
  Show(PanalGameEndWithSuccess, true);
  Show(PanalGameEndWithFail, false);
}

void CGameplayUIBase::ShowFailUIs() {
  Show(PanalGameEndWithSuccess, false);
  Show(PanalGameEndWithFail, true);
}

void CGameplayUIBase::InitWinParticles(bool rel_to_cam) { (void)rel_to_cam; }

void CGameplayUIBase::ShowWeaponInventory() { Show(WeaponInventroy, true); }
void CGameplayUIBase::CloseWeaponInventory() { Show(WeaponInventroy, false); }

void CGameplayUIBase::StartPointCollectAnim(Vec3, int, Vec3, bool) {}
void CGameplayUIBase::StartPointCollectAnimVeryImportant(Vec3, int, Vec3) {}
void CGameplayUIBase::StartBonusCollectAnim(Vec3, int, Vec3, bool) {}

std::string CGameplayUIBase::AchivementText(int successive_hit_count) {
  switch (successive_hit_count) {
    case 0: return "";
    case 1: return "Nice";
    case 2: return "Great";
    case 3: return "Perfect";
    case 4: return "Awesome";
    case 5: return "Incredible";
    case 6: return "Wonderful";
    default:
      if (successive_hit_count > 6) return "Wonderful+" + std::to_string(successive_hit_count - 6);
      return "";
  }
}

void CGameplayUIBase::ShowAchivement(int successive_hit_count) { PlayAchivementAnim(AchivementText(successive_hit_count)); }
void CGameplayUIBase::PlayAchivementAnim(const std::string& text) { (void)text; }
void CGameplayUIBase::PlayAchivementAnim(const std::string& text, Rgba col) {
  (void)text;
  (void)col;
}

namespace {
void ShowIndicator(const platform::Ref<platform::SceneObject>& o, const char* name) {
  if (platform::SceneObject* so = o.Get()) {
    so->SetActive(true);
  } else {
    platform::Log::Error(std::string(name) + " is not assigned!");
  }
}
}  // namespace

void CGameplayUIBase::ShowHorizontalDragIndicator() { ShowIndicator(HorizontalDragIndicator, "HorizontalDragIndicator"); }
void CGameplayUIBase::HideHorizontalDragIndicator() { Show(HorizontalDragIndicator, false); }
void CGameplayUIBase::ShowHorizontalSwipeIndicator() {
  ShowIndicator(HorizontalSwipeIndicator, "HorizontalSwipeIndicator");
}
void CGameplayUIBase::HideHorizontalSwipeIndicator() { Show(HorizontalSwipeIndicator, false); }
void CGameplayUIBase::ShowTapAndDragIndicator() { ShowIndicator(TapAndDragIndicator, "TapAndDragIndicator"); }
void CGameplayUIBase::HideTapAndDragIndicator() { Show(TapAndDragIndicator, false); }
void CGameplayUIBase::SetTapAndDragPositions(Vec3, Vec3) {}
