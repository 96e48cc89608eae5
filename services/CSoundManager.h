#pragma once
// Sets up and stops sounds on audio sources, with an optional fade-out on the manager.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class CSoundManager final : public platform::Component {
  DP_COMPONENT(CSoundManager)
 public:
  // The last created sound manager.
  static inline platform::Ref<CSoundManager> Instance;

  void Awake() override;

  // Gives the source its clip and volume; it does not start the source.
  void PlaySound(platform::AudioSource* audio_source, platform::AudioClip* clip, float volume);
  // With a positive `fadeout_duration_sec` the volume fades to `target_volume` (the source keeps
  // playing); otherwise the source stops at once. `clip` is not used.
  void StopSound(platform::AudioSource* audio_source, platform::AudioClip* clip, float fadeout_duration_sec,
                 float target_volume);
};
