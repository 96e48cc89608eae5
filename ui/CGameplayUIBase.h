#pragma once
// The game's screen-space interface for one scene: main menu, HUD, restart screen and the two
// result panels, plus the short effects of play: +N labels that fly to the coin or bonus counter,
// the achievement banner, win particles, the fail emoji and three tutorial indicators. It holds no
// rules: the application switches the screens and feeds the HUD, the game manager starts the
// effects.
#include <string>

#include "foundation/Types.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "ui/EUIState.h"

class CGameplayUIBase : public platform::Component {
  DP_COMPONENT(CGameplayUIBase)

  static platform::Ref<CGameplayUIBase> Instance;
  platform::Ref<platform::SceneObject> FeverModePanel;
  platform::Ref<platform::SceneObject> MainMenuPanel;
  platform::Ref<platform::SceneObject> GamePlayPanel;
  platform::Ref<platform::SceneObject> RestartPanel;
  platform::Ref<platform::SceneObject> ProgressBar;
  platform::Ref<platform::SceneObject> RewardDestination;
  platform::Ref<platform::SceneObject> BonusDestination;
  platform::Ref<platform::SceneObject> AchivementObject;
  platform::Ref<platform::SceneObject> PanalGameEndWithSuccess;
  platform::Ref<platform::SceneObject> PanalGameEndWithFail;
  platform::Ref<platform::SceneObject> ParticlesWin;
  Vec3 ParticlesWinPos{0.0f};
  platform::Ref<platform::SceneObject> WeaponInventroy;
  bool ForceFeverModeOff = false;
  bool ForceProgressBarOff = false;
  float FailEmojiCamDistaceMeter = 2.0f;
  Vec3 FailEmojiScale{0.75f, 0.75f, 0.75f};
  float WinParticleDistFromCam = 1.5f;
  bool WinParticlesRelToCam = true;
  bool ShowGoodLuckAnim = true;
  platform::Ref<platform::SceneObject> HorizontalDragIndicator;
  platform::Ref<platform::SceneObject> HorizontalSwipeIndicator;
  platform::Ref<platform::SceneObject> TapAndDragIndicator;

  template <class V>
  void Visit(V& v) {
    v("FeverModePanel", FeverModePanel);
    v("MainMenuPanel", MainMenuPanel);
    v("GamePlayPanel", GamePlayPanel);
    v("RestartPanel", RestartPanel);
    v("ProgressBar", ProgressBar);
    v("RewardDestination", RewardDestination);
    v("BonusDestination", BonusDestination);
    v("AchivementObject", AchivementObject);
    v("PanalGameEndWithSuccess", PanalGameEndWithSuccess);
    v("PanalGameEndWithFail", PanalGameEndWithFail);
    v("ParticlesWin", ParticlesWin);
    v("ParticlesWinPos", ParticlesWinPos);
    v("WeaponInventroy", WeaponInventroy);
    v("ForceFeverModeOff", ForceFeverModeOff);
    v("ForceProgressBarOff", ForceProgressBarOff);
    v("FailEmojiCamDistaceMeter", FailEmojiCamDistaceMeter);
    v("FailEmojiScale", FailEmojiScale);
    v("WinParticleDistFromCam", WinParticleDistFromCam);
    v("WinParticlesRelToCam", WinParticlesRelToCam);
    v("ShowGoodLuckAnim", ShowGoodLuckAnim);
    v("HorizontalDragIndicator", HorizontalDragIndicator);
    v("HorizontalSwipeIndicator", HorizontalSwipeIndicator);
    v("TapAndDragIndicator", TapAndDragIndicator);
  }

  void Awake() override;
  void Start() override;
  void Update() override;

  void Init();
  void EnterMainMenu();
  void SetMainMenuTotalCoins(int val);
  void EnterRestartMenu();
  void ShowGamePlayUIs();
  void Reset() {}
  void SetLevel(const std::string& level);
  void SetFeverModePercent(float val);
  void SetProgressPercent(float val);
  void SetItemCount(int val);
  void SetItemName(const std::string& val);
  void SetCoinCollected(int val);
  void SetGameResultText(const std::string& val);
  virtual void SetWinParticlesPosition(Vec3 pos) { ParticlesWinPos = pos; }
  virtual void ShowWinUIs();
  virtual void ShowFailUIs();
  virtual void InitWinParticles(bool rel_to_cam);
  void ShowWeaponInventory();
  void CloseWeaponInventory();

  void StartPointCollectAnim(Vec3 position, int reward, Vec3 screen_offset, bool play_reward_sound);
  void StartPointCollectAnimVeryImportant(Vec3 position, int reward, Vec3 screen_offset);
  void StartBonusCollectAnim(Vec3 position, int reward, Vec3 screen_offset, bool play_reward_sound);

  virtual void ShowAchivement(int successive_hit_count);
  void PlayAchivementAnim(const std::string& text);
  void PlayAchivementAnim(const std::string& text, Rgba col);

  void ShowHorizontalDragIndicator();
  void HideHorizontalDragIndicator();
  void ShowHorizontalSwipeIndicator();
  void HideHorizontalSwipeIndicator();
  void ShowTapAndDragIndicator();
  void HideTapAndDragIndicator();
  void SetTapAndDragPositions(Vec3 tap_pos_world_space, Vec3 drag_end_pos_world_space);

  // The banner text for a streak of successive hits.
  static std::string AchivementText(int successive_hit_count);
  int GetCoinCollected() const { return CoinCollected; }

 protected:
  void ShowGameplyGamePlayingWidgets() {}
  platform::SceneObject* GetParticlesWinInstance() const { return ParticlesWinInstance.Get(); }

 private:
  void UIStateMachine() {}
  static void Show(const platform::Ref<platform::SceneObject>& o, bool shown);

  platform::Ref<platform::SceneObject> ParticlesWinInstance;
  int32_t CoinCollected = 0;
  EUIState UIState = EUIState::Init;
  int32_t RewardAudioInd = 0;  // declared; not used
};

inline platform::Ref<CGameplayUIBase> CGameplayUIBase::Instance;
