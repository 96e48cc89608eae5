#pragma once
// A sound carrier: a clip and how it is played. Play restarts the assigned clip from its start;
// PlayOneShot adds an overlapping play of any clip, scaled by the source's volume (and following
// later volume changes). With PlayOnAwake the clip plays every time the source becomes active and
// enabled: a carrier cloned active, or taken from a pool and activated, sounds at once.
// Deactivating or disabling a source stops everything it plays.
//
// IsPlaying is true while the assigned clip or any one-shot of this source is heard, and always
// through the frame after a play, so a clip shorter than a frame is still seen playing once.
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Component.h"

namespace platform {

class AudioSystem;

class AudioSource final : public Component {
  DP_COMPONENT(AudioSource)

  template <class V>
  void Visit(V& v) {
    v("Clip", clip_);
    v("Volume", volume_);
    v("Pitch", pitch_);
    v("Loop", loop_);
    v("PlayOnAwake", play_on_awake_);
    v("Spatial", spatial_);
    v("Bus", bus_);
  }

  AudioClip* GetClip() const { return clip_.Get(); }
  void SetClip(AudioClip* clip) { clip_ = clip; }
  float GetVolume() const { return volume_; }
  void SetVolume(float volume);
  float GetPitch() const { return pitch_; }
  void SetPitch(float pitch);
  bool GetLoop() const { return loop_; }
  void SetLoop(bool loop);
  bool GetPlayOnAwake() const { return play_on_awake_; }
  void SetPlayOnAwake(bool play) { play_on_awake_ = play; }
  bool GetSpatial() const { return spatial_; }
  // Music or sound: the group whose volume (AudioSystem::SetBusVolume) scales this source.
  AudioBus GetBus() const { return bus_; }
  void SetBus(AudioBus bus) {
    bus_ = bus;
    PushSettings();
  }
  // Hands the current volumes to what is playing (after a group's volume changed).
  void RefreshVolume() { PushSettings(); }
  void SetSpatial(bool spatial) { spatial_ = spatial; }

  void Play();
  void PlayOneShot(AudioClip& clip, float volume_scale = 1.0f);
  void Stop();
  bool IsPlaying() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Called by the system at the end of each frame: forget ended voices, follow the object.
  void Sync(AudioSystem& system);

 private:
  struct OneShot {
    VoiceId voice;
    float scale;
  };
  AudioSystem* System(bool report) const;
  VoiceSettings Settings(float scale, bool loop) const;
  void PushSettings();

  Ref<AudioClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool play_on_awake_ = true;
  bool spatial_ = false;
  AudioBus bus_ = AudioBus::Sound;

  uint64_t serial_ = 0;  // the system the voices below belong to
  VoiceId main_ = 0;
  std::vector<OneShot> one_shots_;
  long long grace_until_frame_ = -1;
};

// Where the sound is heard from: put one on the main camera. The first enabled one wins.
class AudioListener final : public Component {
  DP_COMPONENT(AudioListener)
  void OnEnable() override;
  void OnDisable() override;
};

// Registers AudioSource (operations "Play", "Stop") and AudioListener with the TypeRegistry.
void RegisterAudioTypes();

}  // namespace platform
