#pragma once
// The game's screen-space interface for one scene: main menu, HUD, restart screen and the two
// result panels, plus the short effects of play: +N labels that fly to the coin or bonus counter,
// the achievement banner, win particles, the fail emoji and three tutorial indicators. It holds no
// rules: the application switches the screens and feeds the HUD, the game manager starts the
// effects.
#include <string>

#include "foundation/Types.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/ClipPlayer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/CAchivementObjectCache.h"
#include "ui/EUIState.h"
#include "ui/anim/CUIAnimations.h"

#include "services/CAudioVariant.h"
#include "ui/CProgressBar.h"
#include "ui/IProgressBarController.h"

class CGameplayUIBase : public platform::Component {
  DP_COMPONENT(CGameplayUIBase)

  using Text = platform::ui::Text;

  platform::Ref<Text> GameResultTextSuccess;
  platform::Ref<Text> GameResultTextFail;
  static platform::Ref<CGameplayUIBase> Instance;
  platform::Ref<platform::SceneObject> FeverModePanel;
  platform::Ref<platform::SceneObject> MainMenuPanel;
  platform::Ref<platform::SceneObject> GamePlayPanel;
  platform::Ref<platform::SceneObject> RestartPanel;  // may be empty
  platform::Ref<platform::ui::Slider> FeverModeSlider;
  platform::Ref<platform::ui::Image> ImageProgressFill;
  platform::Ref<platform::SceneObject> ProgressBar;
  platform::Ref<Text> LevelText;
  platform::Ref<Text> RewardText;               // template of the +N label
  platform::Ref<Text> RewardTextVeryImportant;  // template of the important +N label
  platform::Ref<Text> CollectedCoinsText;
  platform::Ref<platform::SceneObject> RewardDestination;  // carries the counter's clip player
  platform::Ref<Text> BonusText;                           // template of the bonus label
  platform::Ref<platform::SceneObject> BonusDestination;
  platform::Ref<platform::ui::ClipPlayer> BonusAnimation;
  CAudioVariant RewardEffect;  // reward sounds, authored inline
  CAudioVariant BonusEffect;   // no operation plays it
  platform::Ref<platform::SceneObject> AchivementObject;
  platform::Ref<platform::SceneObject> PanalGameEndWithSuccess;
  platform::Ref<platform::SceneObject> PanalGameEndWithFail;
  platform::Ref<platform::SceneObject> ParticlesWin;
  Vec3 ParticlesWinPos{0.0f};
  platform::Ref<Text> TextWinCointMultiplied;
  platform::Ref<Text> TextWinCoinBaseValue;
  platform::Ref<Text> TextLooseCoinBaseValue;
  platform::Ref<platform::SceneObject> WeaponInventroy;
  platform::Ref<Text> ItemName;
  platform::Ref<Text> ItemCount;
  platform::Ref<Text> MainMenuTotalCoins;
  platform::Ref<CUIAnimations> MainMenuTotalCoinsCounter;  // looked up before the first frame
  platform::Ref<Text> MainMenuLevelText;  // may be empty: which level PLAY starts ("LEVEL 2")
  bool ForceFeverModeOff = false;
  bool ForceProgressBarOff = false;
  platform::Ref<CProgressBar> ProgressBarControllerObject;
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
    v("GameResultTextSuccess", GameResultTextSuccess);
    v("GameResultTextFail", GameResultTextFail);
    v("FeverModePanel", FeverModePanel);
    v("MainMenuPanel", MainMenuPanel);
    v("GamePlayPanel", GamePlayPanel);
    v("RestartPanel", RestartPanel);
    v("FeverModeSlider", FeverModeSlider);
    v("ImageProgressFill", ImageProgressFill);
    v("ProgressBar", ProgressBar);
    v("LevelText", LevelText);
    v("RewardText", RewardText);
    v("RewardTextVeryImportant", RewardTextVeryImportant);
    v("CollectedCoinsText", CollectedCoinsText);
    v("RewardDestination", RewardDestination);
    v("BonusText", BonusText);
    v("BonusDestination", BonusDestination);
    v("BonusAnimation", BonusAnimation);
    v("RewardEffect", RewardEffect);
    v("BonusEffect", BonusEffect);
    v("AchivementObject", AchivementObject);
    v("PanalGameEndWithSuccess", PanalGameEndWithSuccess);
    v("PanalGameEndWithFail", PanalGameEndWithFail);
    v("ParticlesWin", ParticlesWin);
    v("ParticlesWinPos", ParticlesWinPos);
    v("TextWinCointMultiplied", TextWinCointMultiplied);
    v("TextWinCoinBaseValue", TextWinCoinBaseValue);
    v("TextLooseCoinBaseValue", TextLooseCoinBaseValue);
    v("WeaponInventroy", WeaponInventroy);
    v("ItemName", ItemName);
    v("ItemCount", ItemCount);
    v("MainMenuTotalCoins", MainMenuTotalCoins);
    v("MainMenuLevelText", MainMenuLevelText);
    v("ForceFeverModeOff", ForceFeverModeOff);
    v("ForceProgressBarOff", ForceProgressBarOff);
    v("ProgressBarControllerObject", ProgressBarControllerObject);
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
  void SetMainMenuLevel(int level);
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
  // Expects a fresh copy of a label, as it adds components to it; a null obj is ignored. Called
  // directly, without an entry point, it uses the parent of RewardText.
  void StartPointCollectAnimImpl(platform::SceneObject* obj, Vec3 position, int reward, Vec3 screen_offset,
                                 float end_scale, bool play_reward_sound);
  void StartBonusCollectAnimImpl(platform::SceneObject* obj, Vec3 position, int bonus, Vec3 screen_offset,
                                 float end_scale, bool play_reward_sound);
  // Runs when a bonus label has finished growing and starts its flight; BonusTransformComplete
  // runs when it lands.
  void BonusShowupNotifier(platform::SceneObject& obj);
  void BonusTransformComplete(platform::SceneObject& obj);

  virtual void ShowAchivement(int successive_hit_count);
  // Shows the text in white; the overload below takes a colour and works on the parts cached in
  // Awake.
  void PlayAchivementAnim(const std::string& text);
  void PlayAchivementAnim(const std::string& text, Rgba col);

  void ShowHorizontalDragIndicator();
  void HideHorizontalDragIndicator();
  void ShowHorizontalSwipeIndicator();
  void HideHorizontalSwipeIndicator();
  void ShowTapAndDragIndicator();
  void HideTapAndDragIndicator();
  void SetTapAndDragPositions(Vec3 tap_pos_world_space, Vec3 drag_end_pos_world_space);

  // Null when no progress bar is assigned, so the result must be tested.
  IProgressBarController* GetProgressBarController() const { return ProgressBarControllerObject.Get(); }

  // The banner text for a streak of successive hits.
  static std::string AchivementText(int successive_hit_count);
  // The last value given to SetCoinCollected, 0 before the first call. The HUD counter is
  // refreshed from the game manager instead, so the two can differ during play.
  int GetCoinCollected() const { return CoinCollected; }

  // Keeps the win particles in front of the camera for `duration_sec`.
  platform::Routine PositionWinParticles(platform::Ref<platform::SceneObject> win_particle,
                                         platform::Ref<platform::Camera> cam, float dist_from_cam,
                                         float duration_sec);

 protected:
  // Starts the flight that books the coins on landing. The label must already have its reward data
  // and its final start position.
  void RewardShowupNotifier(platform::SceneObject& obj);
  void RewardTransformComplete(platform::SceneObject& obj);
  void ShowGameplyGamePlayingWidgets() {}
  // Null before the first win and again after ShowGamePlayUIs has destroyed the copy.
  platform::SceneObject* GetParticlesWinInstance() const { return ParticlesWinInstance.Get(); }

  // The camera among this object's children, used to place labels. The win particles and the fail
  // emoji use the main camera instead.
  platform::Ref<platform::Camera> Cam;
  platform::Ref<platform::AudioSource> mAudioSource;

 private:
  void UIStateMachine() {}
  static void Show(const platform::Ref<platform::SceneObject>& o, bool shown);
  static void SetText(const platform::Ref<Text>& label, const std::string& text);
  // The copy of a label template from the pool, or nullptr when the template is not assigned.
  platform::SceneObject* CloneLabel(const platform::Ref<Text>& label_template, const char* field);
  // Where a world point shows on the overlay, with the label's random spread and offset.
  Vec3 LabelPosition(Vec3 position, Vec3 screen_offset);
  // Adds the travel component to obj, which removes the object at the end of the flight.
  void Fly(platform::SceneObject& obj, const platform::Ref<platform::SceneObject>& destination, bool reward);
  void PlayRewardSound();
  // Takes the parent stored in label_parent_ and clears it, or uses the template's parent when
  // none was stored.
  void AttachToLabelParent(platform::SceneObject& obj, const platform::Ref<Text>& fallback_template);

  platform::Ref<platform::SceneObject> ParticlesWinInstance;
  int32_t CoinCollected = 0;
  EUIState UIState = EUIState::Init;
  int32_t RewardAudioInd = 0;  // declared; not used
  CAchivementObjectCache AchivementObjectCache;
  // Keeps the missing-camera message to one per interface instead of one per label.
  bool reported_no_cam_ = false;
  platform::Ref<platform::SceneObject> label_parent_;  // the parent the next prepared label goes under
};

// Defined after the class, where its type is complete, and inline so that each source file
// including this header shares one object.
inline platform::Ref<CGameplayUIBase> CGameplayUIBase::Instance;
