#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

AudioSystem* AudioSource::System(bool report) const {
  AudioSystem* s = AudioSystem::Of(GetWorld());
  if (s == nullptr && report) {
    // The flag is static, so the warning comes once per process, not once per source or world.
    static bool reported = false;
    if (!reported) {
      reported = true;
      Log::DiagWarning("audio: the world has no AudioSystem; audio sources are silent");
    }
  }
  return s;
}

VoiceSettings AudioSource::Settings(float scale, bool loop) const {
  VoiceSettings v;
  v.volume = volume_ * scale * AudioSystem::BusVolume(bus_);
  v.pitch = pitch_;
  v.loop = loop;
  v.spatial = spatial_;
  v.position = GetTransform().Position();
  return v;
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    Log::DiagWarning("audio: '" + GetSceneObject().Path() + "' cannot play while its source is disabled or inactive");
    return;
  }
  AudioClip* clip = clip_.Get();
  AudioSystem* system = System(true);
  if (clip == nullptr || system == nullptr) return;
  // Ids left from another system are forgotten without a Stop, because the same numbers may name
  // other sources' voices in this one.
  if (serial_ != system->Serial()) {
    main_ = 0;
    one_shots_.clear();
    serial_ = system->Serial();
  }
  // Ending the old main voice makes this a restart instead of an overlap; running one-shots are
  // left alone.
  if (main_ != 0) system->Backend().Stop(main_);
  main_ = system->Backend().Play(clip->Data(), Settings(1.0f, loop_));
  // A play in frame 10 counts as playing through frame 11, even if the back-end returned no voice.
  grace_until_frame_ = Time::FrameCount() + 1;
  // Registering again does no harm, and it covers a source that was enabled before the world had
  // its system.
  system->AddSource(*this);
}

void AudioSource::PlayOneShot(AudioClip& clip, float volume_scale) {
  if (!IsActiveAndEnabled()) {
    Log::DiagWarning("audio: '" + GetSceneObject().Path() + "' cannot play while its source is disabled or inactive");
    return;
  }
  AudioSystem* system = System(true);
  if (system == nullptr) return;
  if (serial_ != system->Serial()) {
    main_ = 0;
    one_shots_.clear();
    serial_ = system->Serial();
  }
  VoiceId v = system->Backend().Play(clip.Data(), Settings(volume_scale, false));
  // The scale is stored so that later changes keep it: a 0.4 shot at source volume 0.5 plays at
  // 0.2, and at 0.4 once the volume is set to 1.
  if (v != 0) one_shots_.push_back({v, volume_scale});
  grace_until_frame_ = Time::FrameCount() + 1;
  system->AddSource(*this);
}

void AudioSource::Stop() {
  // Ends the grace period too; otherwise IsPlaying would stay true for up to a frame after a stop.
  grace_until_frame_ = -1;
  AudioSystem* system = System(false);
  if (system != nullptr && serial_ == system->Serial()) {
    if (main_ != 0) system->Backend().Stop(main_);
    for (const OneShot& o : one_shots_) system->Backend().Stop(o.voice);
  }
  main_ = 0;
  one_shots_.clear();
}

bool AudioSource::IsPlaying() const {
  if (grace_until_frame_ >= Time::FrameCount()) return true;
  AudioSystem* system = System(false);
  if (system == nullptr || serial_ != system->Serial()) return false;
  if (main_ != 0 && system->Backend().IsPlaying(main_)) return true;
  for (const OneShot& o : one_shots_)
    if (system->Backend().IsPlaying(o.voice)) return true;
  return false;
}

void AudioSource::SetVolume(float volume) {
  volume_ = volume;
  PushSettings();
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = pitch;
  PushSettings();
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  PushSettings();
}

// Resends the full settings, position included, to every voice held. One-shots get loop false
// whatever loop_ says, so SetLoop(true) cannot make them endless.
void AudioSource::PushSettings() {
  AudioSystem* system = System(false);
  if (system == nullptr || serial_ != system->Serial()) return;
  if (main_ != 0) system->Backend().Change(main_, Settings(1.0f, loop_));
  for (const OneShot& o : one_shots_) system->Backend().Change(o.voice, Settings(o.scale, false));
}

void AudioSource::Sync(AudioSystem& system) {
  if (serial_ != system.Serial()) return;
  AudioBackend& b = system.Backend();
  if (main_ != 0 && !b.IsPlaying(main_)) main_ = 0;
  std::erase_if(one_shots_, [&](const OneShot& o) { return !b.IsPlaying(o.voice); });
  // Settings reads the transform afresh, so this push is what makes sounding voices follow a
  // moving object.
  if (spatial_ && (main_ != 0 || !one_shots_.empty())) PushSettings();
}

void AudioSource::OnEnable() {
  if (AudioSystem* s = System(false)) s->AddSource(*this);
  if (play_on_awake_ && clip_) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (AudioSystem* s = System(false)) s->RemoveSource(*this);
}

void AudioSource::OnDestroy() { Stop(); }

void AudioListener::OnEnable() {
  if (AudioSystem* s = AudioSystem::Of(GetWorld())) s->AddListener(*this);
}

void AudioListener::OnDisable() {
  if (AudioSystem* s = AudioSystem::Of(GetWorld())) s->RemoveListener(*this);
}

// Scene files name components by registered type, so this has to run before a scene that uses them
// is loaded.
void RegisterAudioTypes() {
  TypeRegistry::Register<AudioSource>().Operation("Play", &AudioSource::Play).Operation("Stop", &AudioSource::Stop);
  TypeRegistry::Register<AudioListener>();
}

}  // namespace platform
