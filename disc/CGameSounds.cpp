#include "disc/CGameSounds.h"

#include <algorithm>
#include <map>
#include <string>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "app/EMouseState.h"
#include "disc/CDiscLevelProcessor.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Time.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Button.h"

namespace {

// The settings of the running game; without a store (tests, a build with no data folder) they
// are kept for the session only. A store made here would become everyone's current one.
std::map<std::string, int, std::less<>>& SessionOnly() {
  static std::map<std::string, int, std::less<>> values;
  return values;
}

int Read(std::string_view key, int fallback) {
  if (platform::SettingsStore* s = platform::SettingsStore::Current()) return s->GetInt(key, fallback);
  auto it = SessionOnly().find(key);
  return it == SessionOnly().end() ? fallback : it->second;
}

void Write(std::string_view key, int value) {
  if (platform::SettingsStore* s = platform::SettingsStore::Current()) s->SetInt(key, value);
  else SessionOnly()[std::string(key)] = value;
}

int Percent(int v) { return std::clamp(v, 0, 100); }

}  // namespace

int CGameSounds::MusicVolume() { return Percent(Read(MusicVolumeKey, DefaultMusicVolume)); }
int CGameSounds::SoundVolume() { return Percent(Read(SoundVolumeKey, DefaultSoundVolume)); }
bool CGameSounds::IsMuted() { return Read(MutedKey, 0) != 0; }

void CGameSounds::SetMusicVolume(int percent) {
  Write(MusicVolumeKey, Percent(percent));
  ApplyVolumes();
}

void CGameSounds::SetSoundVolume(int percent) {
  Write(SoundVolumeKey, Percent(percent));
  ApplyVolumes();
}

void CGameSounds::SetMuted(bool muted) {
  Write(MutedKey, muted ? 1 : 0);
  ApplyVolumes();
}

void CGameSounds::ApplyVolumes() {
  const float on = IsMuted() ? 0.0f : 1.0f;
  platform::AudioSystem::SetBusVolume(platform::AudioBus::Music, on * static_cast<float>(MusicVolume()) / 100.0f);
  platform::AudioSystem::SetBusVolume(platform::AudioBus::Sound, on * static_cast<float>(SoundVolume()) / 100.0f);
}

void CGameSounds::Awake() {
  Instance = this;
  ApplyVolumes();
  if (platform::AudioSource* music = MusicSource.Get()) {
    music->SetBus(platform::AudioBus::Music);
    music->SetLoop(true);
  }
  if (platform::AudioSource* pull = PullSource.Get()) pull->SetLoop(true);
}

void CGameSounds::OnEnable() {
  platform::ui::Button::SetClickListener([] {
    if (CGameSounds* s = Instance.Get()) s->PlayTap();
  });
}

void CGameSounds::OnDisable() {
  if (Instance.Get() == this) platform::ui::Button::SetClickListener({});
}

void CGameSounds::OnDestroy() {
  if (Instance.Get() == this) Instance = nullptr;
}

void CGameSounds::OneShot(platform::AudioClip* clip, float volume) {
  platform::AudioSource* src = EffectSource.Get();
  if (!clip || !src || !src->IsActiveAndEnabled()) return;
  src->PlayOneShot(*clip, volume);
}

void CGameSounds::PlayCrossingCue() { OneShot(CrossingCueClip.Get(), 0.9f); }
void CGameSounds::PlayThrow(float strength) {
  OneShot(ThrowClip.Get(), ThrowVolume * (0.45f + 0.55f * std::clamp(strength, 0.0f, 1.0f)));
}
void CGameSounds::PlayTap() { OneShot(TapClip.Get(), 0.8f); }
void CGameSounds::PlayBomb() { OneShot(BombClip.Get(), 1.0f); }

void CGameSounds::Update() {
  FollowAim();
  FollowMusic();
}

void CGameSounds::FollowAim() {
  CDiscLevelProcessor* p = CDiscLevelProcessor::DiscLevelProcessorInstance.Get();
  const bool aiming = p && p->IsActiveAndEnabled() && p->MouseState == EMouseState::Down &&
                      p->SelectedDiscGameObject.Get() != nullptr && p->ForceVectorPixelCount > 0.0f;
  const bool was = pulling_;
  if (aiming) {
    // The pull is the aim vector's length: 0.25 m (the least that throws) to 1 m (full power).
    pull_ = std::clamp(glm::length(p->ForceVectorDirection), 0.0f, 1.0f);
    const float t = std::clamp((pull_ - 0.25f) / 0.75f, 0.0f, 1.0f);
    pull_pitch_ = glm::mix(PullPitchLow, PullPitchHigh, t);
    if (platform::AudioSource* src = PullSource.Get(); src && src->IsActiveAndEnabled()) {
      src->SetPitch(pull_pitch_);
      src->SetVolume(PullVolume * (0.55f + 0.45f * t));
      if (!was || !src->IsPlaying()) {
        if (src->GetClip() != PullBackClip.Get()) src->SetClip(PullBackClip.Get());
        if (!was) src->Play();
      }
    }
    pulling_ = true;
    return;
  }
  if (!was) return;
  pulling_ = false;
  if (platform::AudioSource* src = PullSource.Get()) src->Stop();
  // Let go with a pull that throws (the disc is no longer held): the throw.
  if (p && p->MouseState != EMouseState::Down && pull_ >= 0.25f) PlayThrow(pull_);
}

void CGameSounds::FollowMusic() {
  platform::AudioSource* src = MusicSource.Get();
  if (!src || !src->IsActiveAndEnabled()) return;
  platform::SceneObject* menu = MenuPanel.Get();
  platform::AudioClip* want = menu && menu->ActiveInHierarchy() ? MenuMusic.Get() : PlayMusic.Get();
  const float step = MusicFadeSec > 0.0f ? platform::Time::UnscaledDeltaTime() / MusicFadeSec : 1.0f;
  if (want != music_clip_) {
    // Fade the loop out, then start the other from its beginning.
    music_gain_ = music_clip_ ? std::max(0.0f, music_gain_ - step) : 0.0f;
    if (music_gain_ <= 0.0f) {
      music_clip_ = want;
      src->Stop();
      if (want) {
        src->SetClip(want);
        src->SetVolume(0.0f);
        src->Play();
      }
    }
  } else if (music_clip_) {
    music_gain_ = std::min(1.0f, music_gain_ + step);
  }
  if (src->GetVolume() != music_gain_) src->SetVolume(music_gain_);
}
