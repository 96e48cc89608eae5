#include "ui/CGameplayUIBase.h"

#include <string>

#include "app/CGameManagerBase.h"
#include "foundation/CTickTock.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "ui/CRewardData.h"
#include "util/CLifeController.h"
#include "util/CObjectPoolingSystem.h"
#include "util/CSceneUtil.h"
#include "guidance/CTouchDragUI.h"
#include "motion/CObjectJumpTransformer.h"
#include "services/CEffectManagerBase.h"

namespace {

// Unlike Show, this logs an error when the reference is empty, so a tutorial step with no
// indicator is noticed. Hiding goes through Show and stays silent.
void ShowIndicator(const platform::Ref<platform::SceneObject>& o, const char* name) {
  if (platform::SceneObject* so = o.Get()) {
    so->SetActive(true);
  } else {
    platform::Log::Error(std::string(name) + " is not assigned!");
  }
}

}  // namespace

// An empty reference is ignored, which lets a scene leave out panels it does not use.
void CGameplayUIBase::Show(const platform::Ref<platform::SceneObject>& o, bool shown) {
  if (platform::SceneObject* so = o.Get()) so->SetActive(shown);
}

void CGameplayUIBase::SetText(const platform::Ref<Text>& label, const std::string& text) {
  if (Text* t = label.Get()) t->SetText(text);
}

// ---- Lifecycle ----

void CGameplayUIBase::Awake() {
  // The instance that wakes last becomes the shared one.
  Instance = this;
  Cam = GetSceneObject().GetComponentInChildren<platform::Camera>();
  // The audio source is looked for on the camera's own object, so without a child camera there is
  // none either.
  mAudioSource = Cam ? Cam->GetSceneObject().GetComponent<platform::AudioSource>() : nullptr;
  HideTapAndDragIndicator();
  if (platform::SceneObject* a = AchivementObject.Get()) {
    // Both parts are looked up once here and may be null; the coloured PlayAchivementAnim checks
    // each before use.
    AchivementObjectCache.mText = a->GetComponent<Text>();
    AchivementObjectCache.mAnimation = a->GetComponent<platform::ui::ClipPlayer>();
  }
}

void CGameplayUIBase::Start() {
  Text* total = MainMenuTotalCoins.Get();
  // The animated counter is optional. Until Start has run, or when the text has no such component,
  // SetMainMenuTotalCoins writes the plain number.
  MainMenuTotalCoinsCounter = total ? total->GetSceneObject().GetComponent<CUIAnimations>() : nullptr;
}

void CGameplayUIBase::Update() {
  UIStateMachine();
  // Repeated on each update, so a panel that other code switched on goes off again while the flag
  // is set.
  if (ForceFeverModeOff) Show(FeverModePanel, false);
  if (ForceProgressBarOff) Show(ProgressBar, false);
}

// ---- Screens ----

void CGameplayUIBase::Init() {
  SetGameResultText("");
  if (platform::ui::Slider* s = FeverModeSlider.Get()) s->SetValue(0.0f);
  Show(PanalGameEndWithSuccess, false);
  Show(PanalGameEndWithFail, false);
}

// Every panel this method knows is set, not just the one coming up, so the result does not depend
// on the screen shown before. EnterRestartMenu works the same way.
void CGameplayUIBase::EnterMainMenu() {
  SetGameResultText("");
  Show(MainMenuPanel, true);
  Show(GamePlayPanel, false);
  Show(PanalGameEndWithSuccess, false);
  Show(PanalGameEndWithFail, false);
  Show(RestartPanel, false);
}

void CGameplayUIBase::SetMainMenuLevel(int level) {
  SetText(MainMenuLevelText, "LEVEL " + std::to_string(level));
}

void CGameplayUIBase::SetMainMenuTotalCoins(int val) {
  if (CUIAnimations* counter = MainMenuTotalCoinsCounter.Get()) {
    counter->AnimateCounterText(val);
  } else {
    SetText(MainMenuTotalCoins, std::to_string(val));
  }
}

void CGameplayUIBase::EnterRestartMenu() {
  SetGameResultText("");
  Show(MainMenuPanel, false);
  Show(GamePlayPanel, false);
  Show(RestartPanel, true);
  Show(PanalGameEndWithSuccess, false);
  Show(PanalGameEndWithFail, false);
}

// Leaves the two result panels as they are; Init is what hides them before a new play.
void CGameplayUIBase::ShowGamePlayUIs() {
  SetText(CollectedCoinsText, "0");
  if (ShowGoodLuckAnim) PlayAchivementAnim("Good Luck");
  Show(MainMenuPanel, false);
  Show(GamePlayPanel, true);
  // The old particles are destroyed and the reference cleared, because InitWinParticles does
  // nothing while an instance is still held. Clearing it also lets the next win make a fresh copy.
  if (platform::SceneObject* p = ParticlesWinInstance.Get()) GetWorld().Destroy(*p);
  ParticlesWinInstance = nullptr;
  Show(RestartPanel, false);
}

void CGameplayUIBase::SetLevel(const std::string& level) { SetText(LevelText, level); }

// Takes 0 to 100 and scales it to a slider value of 0 to 1, so 25 becomes 0.25. The value is not
// clamped here.
void CGameplayUIBase::SetFeverModePercent(float val) {
  if (platform::ui::Slider* s = FeverModeSlider.Get()) s->SetValue(val * 0.01f);
}

void CGameplayUIBase::SetProgressPercent(float val) {
  if (platform::ui::Image* fill = ImageProgressFill.Get()) fill->SetFillAmount(val * 0.01f);
}

void CGameplayUIBase::SetItemCount(int val) { SetText(ItemCount, std::to_string(val)); }

void CGameplayUIBase::SetItemName(const std::string& val) { SetText(ItemName, val); }

void CGameplayUIBase::SetCoinCollected(int val) {
  CoinCollected = val;
  // The product is computed as long long so that a large count cannot overflow int: 1000000000
  // coins give 3000000000.
  SetText(TextWinCointMultiplied, "Win 3X\n" + std::to_string(3LL * val));
  SetText(TextWinCoinBaseValue, std::to_string(val));
  SetText(TextLooseCoinBaseValue, std::to_string(val));
}

void CGameplayUIBase::SetGameResultText(const std::string& val) {
  SetText(GameResultTextSuccess, val);
  SetText(GameResultTextFail, val);
}

void CGameplayUIBase::ShowWinUIs() {
  // May start a routine that keeps moving the particles after this method has returned.
  InitWinParticles(WinParticlesRelToCam);
  Show(PanalGameEndWithSuccess, true);
  Show(PanalGameEndWithFail, false);
}

void CGameplayUIBase::ShowFailUIs() {
  Show(PanalGameEndWithSuccess, false);
  Show(PanalGameEndWithFail, true);
  platform::Camera* cam = platform::Camera::Main();
  CEffectManagerBase* effects = CEffectManagerBase::EffectManagerBaseInstance.Get();
  // The panels are already switched by now, so a missing camera or effect manager costs only the
  // emoji.
  if (!cam || !effects) return;
  const platform::Transform& ct = cam->GetTransform();
  // The emoji is placed on the camera's forward axis, by default 2 units ahead, and is scaled only
  // if the effect manager returned an object.
  if (platform::SceneObject* emoji = effects->StartFailEmojiEffect(ct.Position() + ct.Forward() * FailEmojiCamDistaceMeter))
    emoji->GetTransform().SetLocalScale(FailEmojiScale);
}

void CGameplayUIBase::InitWinParticles(bool rel_to_cam) {
  // One copy at a time: a second win call before the next play keeps the particles already there.
  if (ParticlesWinInstance) return;
  platform::SceneObject* clone = CSceneUtil::Clone(ParticlesWin.Get(), CObjectPoolingSystem::Instance, true);
  if (!clone) return;
  ParticlesWinInstance = clone;
  if (rel_to_cam) {
    // The particles follow the main camera for 3 seconds and then stay at the last place they were
    // given. With rel_to_cam false they are placed once at ParticlesWinPos.
    StartRoutine(PositionWinParticles(clone, platform::Camera::Main(), WinParticleDistFromCam, 3.0f));
  } else {
    clone->GetTransform().SetPosition(ParticlesWinPos);
  }
}

// The references are taken by value because the routine outlives the call that started it, and
// both objects may disappear between frames.
platform::Routine CGameplayUIBase::PositionWinParticles(platform::Ref<platform::SceneObject> win_particle,
                                                        platform::Ref<platform::Camera> cam, float dist_from_cam,
                                                        float duration_sec) {
  CTickTock timer;
  while (timer.Tock() <= duration_sec) {
    // Checked again on each pass, since the wait below gives other code a whole frame in which to
    // destroy either object.
    if (!win_particle || !cam) co_return;  // destroyed by the next play, or no camera
    const platform::Transform& ct = cam->GetTransform();
    win_particle->GetTransform().SetPosition(ct.Position() + ct.Forward() * dist_from_cam);
    co_await platform::NextFrame{};
  }
}

void CGameplayUIBase::ShowWeaponInventory() { Show(WeaponInventroy, true); }
void CGameplayUIBase::CloseWeaponInventory() { Show(WeaponInventroy, false); }

// ---- Flying labels ----

platform::SceneObject* CGameplayUIBase::CloneLabel(const platform::Ref<Text>& label_template, const char* field) {
  Text* t = label_template.Get();
  // The caller passes the field's name only for this message. A null result tells it to book the
  // reward directly or, for a bonus, to show nothing.
  if (!t) {
    platform::Log::DiagError(std::string("CGameplayUIBase: ") + field + " is not assigned; no label is shown");
    return nullptr;
  }
  return CSceneUtil::Clone(&t->GetSceneObject(), CObjectPoolingSystem::Instance, true);
}

// Projects the world point to the screen, then adds a random shift to the right and up so that
// labels from one spot do not cover each other. A point at (300, 200) with draws of 12 and 30 and
// an offset of (0, 10) ends at (312, 240).
Vec3 CGameplayUIBase::LabelPosition(Vec3 position, Vec3 screen_offset) {
  Vec3 p{0.0f};
  if (platform::Camera* cam = Cam.Get()) {
    p = cam->WorldToScreenPoint(position);
  } else if (!reported_no_cam_) {
    // Reported once per interface, as this runs for each label. The spread and offset are still
    // added to a zero position.
    reported_no_cam_ = true;
    platform::Log::DiagError("CGameplayUIBase on '" + GetSceneObject().Path() +
                             "': no camera on the interface to place labels with; they start at the screen's corner");
  }
  // Drawn in this order so a seeded run places every label the same way.
  const int rx = CSceneUtil::GetRandomRange(0, 50);
  p += Vec3(static_cast<float>(rx), 0.0f, 0.0f);
  const int ry = CSceneUtil::GetRandomRange(0, 50);
  p += Vec3(0.0f, static_cast<float>(ry), 0.0f);
  return p + screen_offset;
}

void CGameplayUIBase::StartPointCollectAnim(Vec3 position, int reward, Vec3 screen_offset, bool play_reward_sound) {
  if (platform::SceneObject* copy = CloneLabel(RewardText, "RewardText")) {
    // RewardText can be dereferenced here because CloneLabel returns a copy only when the template
    // is assigned. The parent is stored just before the call below, which uses it up.
    label_parent_ = RewardText->GetSceneObject().Parent();
    StartPointCollectAnimImpl(copy, position, reward, screen_offset, 1.0f, play_reward_sound);
  } else {
    CUserPersistentData::BookCoins(reward);  // no label to carry them: the coins go in now
  }
}

void CGameplayUIBase::StartPointCollectAnimVeryImportant(Vec3 position, int reward, Vec3 screen_offset) {
  if (platform::SceneObject* copy = CloneLabel(RewardTextVeryImportant, "RewardTextVeryImportant")) {
    // Naming the parent matters here: the shared Impl falls back to the parent of RewardText,
    // which need not be the parent of this template.
    label_parent_ = RewardTextVeryImportant->GetSceneObject().Parent();
    StartPointCollectAnimImpl(copy, position, reward, screen_offset, 1.0f, false);
  } else {
    CUserPersistentData::BookCoins(reward);
  }
}

// No branch books the amount when the label is missing, because a bonus is display only.
void CGameplayUIBase::StartBonusCollectAnim(Vec3 position, int reward, Vec3 screen_offset, bool play_reward_sound) {
  if (platform::SceneObject* copy = CloneLabel(BonusText, "BonusText")) {
    label_parent_ = BonusText->GetSceneObject().Parent();
    StartBonusCollectAnimImpl(copy, position, reward, screen_offset, 1.0f, play_reward_sound);
  }
}

namespace {

// Grows the label from nothing to full size in 0.35 s over a life of 0.5 s; only the component
// goes at the end.
CLifeController& AttachGrowth(platform::SceneObject& obj) {
  auto& life = obj.AddComponent<CLifeController>();
  // The object must outlive this component, since its flight may still be running or about to
  // start; Fly sets up the removal instead.
  life.DestroyObjectWhenFinished = false;
  life.LifeTimeSec = 0.5f;
  life.ScaleTimeSec = 0.35f;
  life.StartScale = Vec3(0.0f);
  life.EndScale = Vec3(1.0f);
  return life;
}

}  // namespace

void CGameplayUIBase::StartPointCollectAnimImpl(platform::SceneObject* obj, Vec3 position, int reward,
                                                Vec3 screen_offset, float end_scale, bool play_reward_sound) {
  (void)end_scale;
  if (!obj) return;
  auto& data = obj->AddComponent<CRewardData>();
  data.Reward = reward;
  data.Earn();  // in the store from this moment: a kill before it lands loses nothing
  AttachToLabelParent(*obj, RewardText);
  if (Text* label = obj->GetComponent<Text>()) label->SetText("+" + std::to_string(reward));
  AttachGrowth(*obj);
  obj->GetTransform().SetPosition(LabelPosition(position, screen_offset));
  RewardShowupNotifier(*obj);
  if (play_reward_sound) PlayRewardSound();
}

void CGameplayUIBase::StartBonusCollectAnimImpl(platform::SceneObject* obj, Vec3 position, int bonus,
                                                Vec3 screen_offset, float end_scale, bool play_reward_sound) {
  (void)end_scale;
  if (!obj) return;
  auto& data = obj->AddComponent<CRewardData>();
  data.Reward = bonus;
  data.SetBooksCoins(false);  // a bonus is shown, not booked
  AttachToLabelParent(*obj, BonusText);
  if (Text* label = obj->GetComponent<Text>()) label->SetText("+" + std::to_string(bonus));
  CLifeController& life = AttachGrowth(*obj);
  platform::Ref<CGameplayUIBase> self(this);
  // The flight waits for the growth to finish, unlike a reward's: 0.5 s in place and then 0.35 s
  // of travel, about 0.85 s in all. The reference is tested because the interface may be gone by
  // then.
  life.LifeTimeNotifier = [self](platform::SceneObject& o) {
    if (self) self->BonusShowupNotifier(o);
  };
  obj->GetTransform().SetPosition(LabelPosition(position, screen_offset));
  if (play_reward_sound) PlayRewardSound();
}

void CGameplayUIBase::AttachToLabelParent(platform::SceneObject& obj, const platform::Ref<Text>& fallback_template) {
  // The entry points name their template's parent; a direct call falls back to `fallback_template`.
  platform::SceneObject* parent = label_parent_.Get();
  if (!parent && fallback_template) parent = fallback_template->GetSceneObject().Parent();
  // Used once and cleared, so a later direct call to an Impl method does not inherit the parent of
  // an earlier label.
  label_parent_ = nullptr;
  if (parent) obj.SetParent(parent, true);
}

void CGameplayUIBase::PlayRewardSound() {
  // Without a source on the camera the variant reports it once and plays nothing.
  RewardEffect.PlayNext(mAudioSource.Get());
}

// Sends a label to its destination in 0.35 s and picks what happens on landing. The reward flag
// decides whether coins are booked or only the bonus clip is played.
void CGameplayUIBase::Fly(platform::SceneObject& obj, const platform::Ref<platform::SceneObject>& destination,
                          bool reward) {
  auto& jump = obj.AddComponent<CObjectJumpTransformer>();
  jump.DestroyObjectWhenFinished = true;
  jump.TravelTimeSec = 0.35f;
  jump.StartPoint = obj.GetTransform().Position();
  // With no destination the label ends where it began, but the component still runs and its
  // notifier can still book the reward.
  jump.EndPoint = destination ? destination->GetTransform().Position() : jump.StartPoint;
  platform::Ref<CGameplayUIBase> self(this);
  if (reward) {
    jump.LifeTimeNotifier = [self](platform::SceneObject& o) {
      if (self) {
        // If the interface is destroyed during the flight, the label books its own coins so the
        // player does not lose them. A bonus has nothing to book, so its notifier needs no such
        // branch.
        self->RewardTransformComplete(o);
      } else if (CRewardData* data = o.GetComponent<CRewardData>()) {
        data->Book();
      }
    };
  } else {
    jump.LifeTimeNotifier = [self](platform::SceneObject& o) {
      if (self) self->BonusTransformComplete(o);
    };
  }
}

void CGameplayUIBase::RewardShowupNotifier(platform::SceneObject& obj) { Fly(obj, RewardDestination, true); }

void CGameplayUIBase::BonusShowupNotifier(platform::SceneObject& obj) { Fly(obj, BonusDestination, false); }

void CGameplayUIBase::RewardTransformComplete(platform::SceneObject& obj) {
  // Booked before the counter text is read from the game manager, so the refresh comes after this
  // label's coins went in.
  if (CRewardData* data = obj.GetComponent<CRewardData>()) data->Book();
  if (CGameManagerBase* gm = CGameManagerBase::Instance.Get())
    SetText(CollectedCoinsText, std::to_string(gm->GetCoinCollected()));
  if (platform::SceneObject* dest = RewardDestination.Get())
    if (auto* clip = dest->GetComponent<platform::ui::ClipPlayer>()) clip->Play();
}

void CGameplayUIBase::BonusTransformComplete(platform::SceneObject& obj) {
  (void)obj;
  if (platform::ui::ClipPlayer* clip = BonusAnimation.Get()) clip->Play();
}

// ---- Banner ----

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
      // Streaks past 6 keep the last word and count the excess: 7 gives "Wonderful+1" and 9 gives
      // "Wonderful+3".
      if (successive_hit_count > 6) return "Wonderful+" + std::to_string(successive_hit_count - 6);
      return "";  // a negative streak reads as none
  }
}

void CGameplayUIBase::ShowAchivement(int successive_hit_count) {
  PlayAchivementAnim(AchivementText(successive_hit_count));
}

// Looks the parts up on the banner at each call and resets the colour to white, which undoes a
// tint left by the coloured overload when both use the same text.
void CGameplayUIBase::PlayAchivementAnim(const std::string& text) {
  platform::SceneObject* banner = AchivementObject.Get();
  if (!banner) return;
  if (Text* t = banner->GetComponent<Text>()) {
    t->SetText(text);
    t->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
  }
  if (auto* clip = banner->GetComponent<platform::ui::ClipPlayer>()) {
    // Stopped first so that a clip still running from the previous hit starts over with the new
    // text.
    clip->Stop();
    clip->Play();
  }
}

// Uses the parts cached in Awake, so a banner assigned after that is not seen by this overload.
void CGameplayUIBase::PlayAchivementAnim(const std::string& text, Rgba col) {
  if (Text* t = AchivementObjectCache.mText.Get()) {
    t->SetText(text);
    t->SetColor(col);
  }
  if (platform::ui::ClipPlayer* clip = AchivementObjectCache.mAnimation.Get()) {
    clip->Stop();
    clip->Play();
  }
}

// ---- Tutorial indicators ----

void CGameplayUIBase::ShowHorizontalDragIndicator() { ShowIndicator(HorizontalDragIndicator, "HorizontalDragIndicator"); }
void CGameplayUIBase::HideHorizontalDragIndicator() { Show(HorizontalDragIndicator, false); }
void CGameplayUIBase::ShowHorizontalSwipeIndicator() {
  ShowIndicator(HorizontalSwipeIndicator, "HorizontalSwipeIndicator");
}
void CGameplayUIBase::HideHorizontalSwipeIndicator() { Show(HorizontalSwipeIndicator, false); }
void CGameplayUIBase::ShowTapAndDragIndicator() { ShowIndicator(TapAndDragIndicator, "TapAndDragIndicator"); }
void CGameplayUIBase::HideTapAndDragIndicator() { Show(TapAndDragIndicator, false); }

void CGameplayUIBase::SetTapAndDragPositions(Vec3 tap_pos_world_space, Vec3 drag_end_pos_world_space) {
  platform::SceneObject* hand = TapAndDragIndicator.Get();
  if (!hand) {
    platform::Log::Error("TapAndDragIndicator is not assigned!");
    return;
  }
  // Passes both points on in world space; nothing is projected here.
  if (CTouchDragUI* drag = hand->GetComponent<CTouchDragUI>())
    drag->SetDragPositions(tap_pos_world_space, drag_end_pos_world_space);
}
