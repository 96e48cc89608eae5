/*
 * Changes what an audio source plays and how loudly, and ends it either at once or by a fade run
 * as a routine on this component; a null source is ignored.
 */
#include "services/CSoundManager.h"

#include "services/CFadeAudioSource.h"

void CSoundManager::Awake() { Instance = this; }

void CSoundManager::PlaySound(platform::AudioSource* audio_source, platform::AudioClip* clip, float volume) {
  if (audio_source == nullptr) return;
  audio_source->SetClip(clip);
  audio_source->SetVolume(volume);
}

void CSoundManager::StopSound(platform::AudioSource* audio_source, platform::AudioClip*, float fadeout_duration_sec,
                              float target_volume) {
  if (audio_source == nullptr) return;
  // Zero and negative durations both take the immediate stop.
  if (fadeout_duration_sec > 0.0f) {
    StartRoutine(CFadeAudioSource::StartFade(audio_source, fadeout_duration_sec, target_volume));
  } else {
    audio_source->Stop();
  }
}
