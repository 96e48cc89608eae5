#include "ui/CProductSpecificGamePlayUI.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "app/CGameManagerBase.h"
#include "app/CUserPersistentData.h"
#include "disc/CDiscLevelProcessor.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/ClipPlayer.h"
#include "ui/CRewardData.h"
#include "util/CLifeController.h"
#include "util/CObjectPoolingSystem.h"
#include "util/CSceneUtil.h"

namespace {

// Accepts null, so an unassigned object and one without a clip player look the same to the caller.
platform::ui::ClipPlayer* ClipOf(platform::SceneObject* obj) {
  return obj ? obj->GetComponent<platform::ui::ClipPlayer>() : nullptr;
}

}  // namespace

void CProductSpecificGamePlayUI::Awake() {
  ProductSpecificGamePlayUIInstance = this;
  // Fills mAudioSource and the banner cache, which the methods below depend on.
  CGameplayUIBase::Awake();
  if (Text* level = LevelText.Get()) level->SetText("10");
  PassAnimTimer = CTickTock();
  PassAnimTimer.Tick();
  // The message objects start switched off; PlayMessage activates them when they are needed.
  if (platform::ui::ClipPlayer* clip = ClipOf(PassAchivementObject.Get())) clip->Stop();
  CSceneUtil::SetActive(PassAchivementObject.Get(), false);
  CSceneUtil::SetActive(FailReasonObject.Get(), false);
  CSceneUtil::SetActive(MissedShotObject.Get(), false);
}

void CProductSpecificGamePlayUI::Update() {
  CGameManagerBase* gm = CGameManagerBase::Instance.Get();
  if (gm && gm->GetIsGameEnded()) {
    if (platform::ui::ClipPlayer* clip = ClipOf(PassAchivementObject.Get())) clip->Stop();
    CSceneUtil::SetActive(PassAchivementObject.Get(), false);
  }
  CGameplayUIBase::Update();
}

void CProductSpecificGamePlayUI::PlayMessage(platform::SceneObject* obj, const std::string& text, Rgba color) {
  if (!obj) return;
  if (Text* label = obj->GetComponent<Text>()) {
    label->SetColor(color);
    label->SetText(text);
  }
  platform::ui::ClipPlayer* clip = obj->GetComponent<platform::ui::ClipPlayer>();
  if (clip) clip->Stop();
  // Activated before Play because Awake leaves these objects inactive, and after the text is set
  // so that the old message does not show.
  obj->SetActive(true);
  if (clip) clip->Play();
}

void CProductSpecificGamePlayUI::ShowMissedShotAnim(const std::string& text) {
  PlayMessage(MissedShotObject.Get(), text, MissedShotColor);
  if (!MissedShotSound.Clips.empty()) MissedShotSound.PlayNext(mAudioSource.Get());
}

void CProductSpecificGamePlayUI::PlayPassSound(EPassState grade) {
  CAudioVariant* sound = nullptr;
  switch (grade) {
    case EPassState::Good: sound = &GoodPassSound; break;
    case EPassState::VeryGood: sound = &VeryGoodPassSound; break;
    case EPassState::Great: sound = &GreatPassSound; break;
    // Idle has no sound and must return here, as sound is dereferenced below. A new grade needs
    // its own case for the same reason.
    case EPassState::Idle: return;
  }
  if (!sound->Clips.empty()) sound->PlayNext(mAudioSource.Get());
}

void CProductSpecificGamePlayUI::ShowFailedReason(const std::string& text) {
  PlayMessage(FailReasonObject.Get(), text, FailReasonColor);
}

std::string CProductSpecificGamePlayUI::StarsText(int stars) {
  std::string out;
  for (int i = 0; i < std::clamp(stars, 1, 3); ++i) out += i == 0 ? "\u2605" : " \u2605";
  return out;
}

void CProductSpecificGamePlayUI::SettleInPlay() {
  for (platform::SceneObject* o : {PassAchivementObject.Get(), MissedShotObject.Get(), AchivementObject.Get()}) {
    if (platform::ui::ClipPlayer* clip = ClipOf(o)) clip->Stop();
    CSceneUtil::SetActive(o, false);
  }
  if (CHealthUI* h = HealthUI.Get()) h->Settle();
}

void CProductSpecificGamePlayUI::ShowWinUIs() {
  SettleInPlay();
  CGameplayUIBase::ShowWinUIs();
  if (const CDiscLevelProcessor* p = CDiscLevelProcessor::DiscLevelProcessorInstance.Get()) {
    const int stars = p->StarsEarned();
    if (Text* t = WinStarsText.Get()) t->SetText(StarsText(stars));
    SetGameResultText(CDiscLevelProcessor::WinHeadline(stars));
  }
}

void CProductSpecificGamePlayUI::ShowFailUIs() {
  SettleInPlay();
  CGameplayUIBase::ShowFailUIs();
  ShowFailedReason("  Must Pass \n The Green Line");
}

void CProductSpecificGamePlayUI::SetHealth(int health) {
  if (CHealthUI* h = HealthUI.Get()) h->SetHealth(health);
}

void CProductSpecificGamePlayUI::ShowWinBonus(int coins) {
  Text* label = WinBonusText.Get();
  if (!label) return;
  if (coins > 0) label->SetText("Bonus +" + std::to_string(coins));
  label->GetSceneObject().SetActive(coins > 0);
}

void CProductSpecificGamePlayUI::HealthLost() {
  if (CHealthUI* h = HealthUI.Get()) h->HealthLost();
}

void CProductSpecificGamePlayUI::HealthGain() {
  if (CHealthUI* h = HealthUI.Get()) h->HealthGain();
  if (!HealthGainSound.Clips.empty()) HealthGainSound.PlayNext(mAudioSource.Get());
}

void CProductSpecificGamePlayUI::PlayPassAchivement(const std::string& text, Rgba color, int reward, Vec3 pos) {
  platform::SceneObject* banner = PassAchivementObject.Get();
  Vec3 at{0.0f};
  if (banner) {
    if (platform::Camera* cam = platform::Camera::Main()) {
      const Vec3 screen = cam->WorldToScreenPoint(pos);
      banner->GetTransform().SetPosition({screen.x, screen.y, 0.0f});
    }
    at = banner->GetTransform().Position();
    PlayMessage(banner, text, color);
  } else if (platform::Camera* cam = platform::Camera::Main()) {
    const Vec3 screen = cam->WorldToScreenPoint(pos);
    at = Vec3(screen.x, screen.y, 0.0f);
  }
  // Earned now, though the label starts half a second later: stored as pending at once.
  CUserPersistentData::EarnCoins(reward);
  EarnedWithoutLabel += reward;
  // The label starts beside the banner, on the side with more room, so the grade stays readable
  // while the coins fly.
  const float side = at.x > 0.5f * static_cast<float>(platform::Input::Screen().width) ? -1.0f : 1.0f;
  StartRoutine(CrPassCoin(at, reward, Vec3(side * 300.0f - 25.0f, -150.0f, 0.0f), color));
}

platform::Routine CProductSpecificGamePlayUI::CrPassCoin(Vec3 position, int reward, Vec3 screen_offset, Rgba color) {
  PassAnimTimer.Tick();
  while (PassAnimTimer.Tock() < 0.5f) co_await platform::NextFrame{};
  EarnedWithoutLabel -= reward;
  next_label_earned_ = true;
  StartPointCollectAnim(position, reward, screen_offset, false, color);
  next_label_earned_ = false;
}

void CProductSpecificGamePlayUI::OnDestroy() {
  // Passes whose label never started (the interface went first) still reach the total.
  if (EarnedWithoutLabel != 0) CUserPersistentData::BookEarnedCoins(EarnedWithoutLabel);
  EarnedWithoutLabel = 0;
  CGameplayUIBase::OnDestroy();
}

void CProductSpecificGamePlayUI::StartPointCollectAnim(Vec3 position, int reward, Vec3 screen_offset,
                                                       bool play_reward_sound, Rgba color) {
  (void)play_reward_sound;
  Text* label_template = RewardText.Get();
  platform::SceneObject* copy =
      label_template ? CSceneUtil::Clone(&label_template->GetSceneObject(), CObjectPoolingSystem::Instance, true)
                     : nullptr;
  if (!copy) {
    platform::Log::DiagError("CProductSpecificGamePlayUI: RewardText is not assigned; the pass coins are booked without a label");
    if (next_label_earned_) {
      CUserPersistentData::BookEarnedCoins(reward);
    } else {
      CUserPersistentData::BookCoins(reward);
    }
    return;
  }
  StartPointCollectAnimImpl(copy, position, reward, screen_offset, 1.0f, false, color);
}

void CProductSpecificGamePlayUI::StartPointCollectAnimImpl(platform::SceneObject* obj, Vec3 position, int reward,
                                                           Vec3 screen_offset, float end_scale, bool play_reward_sound,
                                                           Rgba color) {
  (void)end_scale;
  (void)play_reward_sound;
  (void)color;
  if (!obj) return;
  auto& data = obj->AddComponent<CRewardData>();
  data.Reward = reward;
  if (next_label_earned_) {
    data.MarkEarned();
  } else {
    data.Earn();
  }
  if (Text* label_template = RewardText.Get())
    if (platform::SceneObject* parent = label_template->GetSceneObject().Parent()) obj->SetParent(parent, true);
  obj->GetTransform().SetLocalScale({0.75f, 0.75f, 0.75f});
  if (Text* label = obj->GetComponent<Text>()) {
    label->SetFontSize(label->FontSize() + 10);
    label->SetText("+" + std::to_string(reward));
  }
  auto& life = obj->AddComponent<CLifeController>();
  life.DestroyObjectWhenFinished = false;
  life.LifeTimeSec = 0.5f;
  life.ScaleTimeSec = 0.35f;
  life.StartScale = Vec3(1.0f);
  life.EndScale = Vec3(1.5f);
  // Drawn in this order so a seeded run places every label the same way.
  Vec3 p = position;
  const int rx = CSceneUtil::GetRandomRange(0, 50);
  p += Vec3(static_cast<float>(rx), 0.0f, 0.0f);
  const int ry = CSceneUtil::GetRandomRange(0, 50);
  p += Vec3(0.0f, static_cast<float>(ry), 0.0f);
  obj->GetTransform().SetPosition(p + screen_offset);
  RewardShowupNotifier(*obj);
}

void CProductSpecificGamePlayUI::ShowAchivement(int successive_hit_count) {
  CGameplayUIBase::ShowAchivement(successive_hit_count);
}

// A single hit gives no text. Past 4 the excess is counted, so 6 gives "Awesome Hit+2".
std::string CProductSpecificGamePlayUI::HitAchivementText(int successive_hit_count) {
  switch (successive_hit_count) {
    case 0:
    case 1: return "";
    case 2: return "Great Hit";
    case 3: return "Perfect Hit";
    case 4: return "Awesome Hit";
    default:
      if (successive_hit_count > 4) return "Awesome Hit+" + std::to_string(successive_hit_count - 4);
      return "";  // a negative streak reads as none
  }
}

// Starts at the first strike, unlike the hit texts, and counts on from 3: 5 gives "Amazing
// Strike+2".
std::string CProductSpecificGamePlayUI::WeaponHitAchivementText(int successive_hit_count) {
  switch (successive_hit_count) {
    case 0: return "";
    case 1: return "Nice Strike";
    case 2: return "Great Strike";
    case 3: return "Amazing Strike";
    default:
      if (successive_hit_count > 3) return "Amazing Strike+" + std::to_string(successive_hit_count - 3);
      return "";
  }
}

void CProductSpecificGamePlayUI::ShowHitAchivement(int successive_hit_count) {
  PlayAchivementAnim(HitAchivementText(successive_hit_count));
}

void CProductSpecificGamePlayUI::ShowWeaponHitAchivement(int successive_hit_count) {
  PlayWeaponHitAnim(WeaponHitAchivementText(successive_hit_count));
}

void CProductSpecificGamePlayUI::SetRacePosition(int pos) {
  if (Text* number = TextRacePositionNumberField.Get()) number->SetText(std::to_string(pos));
  std::string suffix = CSceneUtil::GetNumberOrderSuffix(pos) + " place";
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can hold.
  for (char& c : suffix) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (Text* s = TextRacePositionNumberSuffixField.Get()) s->SetText(suffix);
}
