#pragma once
// The game's own sounds and music, beside the interface's reward sounds: the pull-back hum that
// rises with the pull, the throw's whoosh, the cue when a thrown disc crosses the line between
// the other two, button taps, bombs, and a music loop for the menu and one for play. It also
// keeps the player's audio settings (settings.db: "MusicVolume", "SoundVolume", 0..100, and
// "AudioMuted", 0 or 1) and applies them to the music and sound groups of every source.
//
// The aim is read from the level being played (CDiscLevelProcessor), so no aiming code calls in
// for the pull and the throw. Others call in for the rest: PlayCrossingCue() at the moment of
// the crossing, PlayBomb() when a disc hits a bomb.
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

class CGameSounds : public platform::Component {
  DP_COMPONENT(CGameSounds)

  static inline platform::Ref<CGameSounds> Instance;

  static constexpr std::string_view MusicVolumeKey = "MusicVolume";
  static constexpr std::string_view SoundVolumeKey = "SoundVolume";
  static constexpr std::string_view MutedKey = "AudioMuted";
  static constexpr int DefaultMusicVolume = 70;
  static constexpr int DefaultSoundVolume = 100;

  platform::Ref<platform::AudioClip> PullBackClip;   // a seamless loop
  platform::Ref<platform::AudioClip> ThrowClip;
  platform::Ref<platform::AudioClip> CrossingCueClip;
  platform::Ref<platform::AudioClip> TapClip;
  platform::Ref<platform::AudioClip> BombClip;
  platform::Ref<platform::AudioClip> MenuMusic;
  platform::Ref<platform::AudioClip> PlayMusic;
  platform::Ref<platform::AudioSource> EffectSource;  // one-shots
  platform::Ref<platform::AudioSource> PullSource;    // the pull-back loop
  platform::Ref<platform::AudioSource> MusicSource;   // on the music group
  platform::Ref<platform::SceneObject> MenuPanel;     // menu music while it is shown
  float PullPitchLow = 0.8f;   // pitch at the smallest pull that throws ...
  float PullPitchHigh = 1.7f;  // ... and at a full pull
  float PullVolume = 0.45f;
  float ThrowVolume = 0.9f;
  float MusicFadeSec = 0.6f;   // out of one loop and into the other

  template <class V>
  void Visit(V& v) {
    v("PullBackClip", PullBackClip);
    v("ThrowClip", ThrowClip);
    v("CrossingCueClip", CrossingCueClip);
    v("TapClip", TapClip);
    v("BombClip", BombClip);
    v("MenuMusic", MenuMusic);
    v("PlayMusic", PlayMusic);
    v("EffectSource", EffectSource);
    v("PullSource", PullSource);
    v("MusicSource", MusicSource);
    v("MenuPanel", MenuPanel);
    v("PullPitchLow", PullPitchLow);
    v("PullPitchHigh", PullPitchHigh);
    v("PullVolume", PullVolume);
    v("ThrowVolume", ThrowVolume);
    v("MusicFadeSec", MusicFadeSec);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  // The short sounds. `strength` 0..1 scales the throw (a soft flick is quieter).
  void PlayCrossingCue();
  void PlayThrow(float strength);
  void PlayTap();
  void PlayBomb();

  // The stored settings, applied at once to the music and sound groups.
  static int MusicVolume();
  static int SoundVolume();
  static bool IsMuted();
  static void SetMusicVolume(int percent);
  static void SetSoundVolume(int percent);
  static void SetMuted(bool muted);
  void ToggleMute() { SetMuted(!IsMuted()); }
  static void ApplyVolumes();

  // What the pull tone is doing now (tests): the pitch, or 0 while it is silent.
  float PullPitch() const { return pulling_ ? pull_pitch_ : 0.0f; }
  platform::AudioClip* CurrentMusic() const { return music_clip_; }

 private:
  void OneShot(platform::AudioClip* clip, float volume);
  void FollowAim();
  void FollowMusic();

  bool pulling_ = false;
  float pull_ = 0.0f;
  float pull_pitch_ = 0.0f;
  platform::AudioClip* music_clip_ = nullptr;
  float music_gain_ = 0.0f;
};
