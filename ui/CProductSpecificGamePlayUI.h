#pragma once
// The disc game's own interface on top of the gameplay interface: a grade banner with a coin label
// for every graded pass, the coloured missed-the-line message, the fail reason on the fail screen,
// the health display, hit and strike streak banners and a race-position text.
#include <string>

#include "disc/EPassState.h"
#include "foundation/CTickTock.h"
#include "foundation/Types.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "services/CAudioVariant.h"
#include "ui/CGameplayUIBase.h"
#include "ui/CHealthUI.h"

class CProductSpecificGamePlayUI : public CGameplayUIBase {
  DP_COMPONENT(CProductSpecificGamePlayUI)

  static inline platform::Ref<CProductSpecificGamePlayUI> ProductSpecificGamePlayUIInstance;
  platform::Ref<Text> TextRacePositionNumberField;
  platform::Ref<Text> TextRacePositionNumberSuffixField;
  platform::Ref<platform::SceneObject> PassAchivementObject;  // text label and clip player
  platform::Ref<platform::SceneObject> FailReasonObject;      // text label and clip player
  Rgba FailReasonColor{0.0f, 0.0f, 1.0f, 1.0f};
  platform::Ref<CHealthUI> HealthUI;
  platform::Ref<platform::SceneObject> MissedShotObject;  // text label and clip player
  Rgba MissedShotColor{1.0f, 0.0f, 0.0f, 1.0f};
  // What the player hears with a graded pass, a missed shot and a health pick-up; each plays on the
  // camera's audio source, and an empty one plays nothing.
  CAudioVariant GoodPassSound;
  CAudioVariant VeryGoodPassSound;
  CAudioVariant GreatPassSound;
  CAudioVariant MissedShotSound;
  CAudioVariant HealthGainSound;
  // The win card's line for the level's win bonus ("Bonus +250"), hidden when there is none.
  platform::Ref<Text> WinBonusText;
  // The win card's stars: as many as the level's play earned (CDiscLevelProcessor::StarsEarned).
  platform::Ref<Text> WinStarsText;

  template <class V>
  void Visit(V& v) {
    CGameplayUIBase::Visit(v);
    v("TextRacePositionNumberField", TextRacePositionNumberField);
    v("TextRacePositionNumberSuffixField", TextRacePositionNumberSuffixField);
    v("PassAchivementObject", PassAchivementObject);
    v("FailReasonObject", FailReasonObject);
    v("FailReasonColor", FailReasonColor);
    v("HealthUI", HealthUI);
    v("MissedShotObject", MissedShotObject);
    v("MissedShotColor", MissedShotColor);
    v("GoodPassSound", GoodPassSound);
    v("VeryGoodPassSound", VeryGoodPassSound);
    v("GreatPassSound", GreatPassSound);
    v("MissedShotSound", MissedShotSound);
    v("HealthGainSound", HealthGainSound);
    v("WinBonusText", WinBonusText);
    v("WinStarsText", WinStarsText);
  }

  void Awake() override;
  void Update() override;

  void PlayPassAchivement(const std::string& text, Rgba color, int reward, Vec3 pos);
  void PlayPassSound(EPassState grade);
  void ShowMissedShotAnim(const std::string& text);
  void ShowFailUIs() override;
  // The win card with the stars and the headline the level's play earned.
  void ShowWinUIs() override;
  // Before a result card: the in-play banners go and the hearts show the health as it is, so
  // nothing of play is left moving over the card.
  void SettleInPlay();
  static std::string StarsText(int stars);
  void ShowFailedReason(const std::string& text);
  void SetHealth(int health);
  // Shows "Bonus +N" on the win card, or hides the line for 0.
  void ShowWinBonus(int coins);
  void HealthLost();
  void HealthGain();
  void StartPointCollectAnim(Vec3 position, int reward, Vec3 screen_offset, bool play_reward_sound, Rgba color);
  void StartPointCollectAnimImpl(platform::SceneObject* obj, Vec3 position, int reward, Vec3 screen_offset,
                                 float end_scale, bool play_reward_sound, Rgba color);
  using CGameplayUIBase::StartPointCollectAnim;
  using CGameplayUIBase::StartPointCollectAnimImpl;
  void ShowAchivement(int successive_hit_count) override;
  void OnDestroy() override;
  virtual void ShowWeaponHitAchivement(int successive_hit_count);
  virtual void ShowHitAchivement(int successive_hit_count);
  void SetRacePosition(int pos);

  // The banner texts of a streak.
  static std::string HitAchivementText(int successive_hit_count);
  static std::string WeaponHitAchivementText(int successive_hit_count);

 protected:
  void PlayWeaponHitAnim(const std::string& text) { PlayAchivementAnim(text); }
  void InitWinParticles() { CGameplayUIBase::InitWinParticles(true); }
  using CGameplayUIBase::InitWinParticles;

 private:
  // The pass's coin label, half a second after the latest pass.
  platform::Routine CrPassCoin(Vec3 position, int reward, Vec3 screen_offset, Rgba color);
  static void PlayMessage(platform::SceneObject* obj, const std::string& text, Rgba color);

  CTickTock PassAnimTimer;
  // Pass coins stored as pending whose label has not started yet.
  int EarnedWithoutLabel = 0;
  bool next_label_earned_ = false;
};
