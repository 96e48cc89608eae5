#pragma once
// Plays the clips of a variant list round-robin, keeping its own place in the list (the list's
// own place and settings are not used), and without touching the source's pitch.
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "services/CAudioVariant.h"

class CAudioPlayer final : public platform::Component {
  DP_COMPONENT(CAudioPlayer)
 public:
  // Only its Clips are used.
  CAudioVariant PlayList;
  // The audio source on the same object, found at creation.
  platform::Ref<platform::AudioSource> mAudioSource;
  bool StartAtStartupWhenTimeoutExceeded = false;
  float TimeoutSecond = 0.0f;

  template <class V>
  void Visit(V& v) {
    v("PlayList", PlayList);
    v("StartAtStartupWhenTimeoutExceeded", StartAtStartupWhenTimeoutExceeded);
    v("TimeoutSecond", TimeoutSecond);
  }

  void Awake() override;

  // The next clip of PlayList on `src` as a one-shot, with its volume. Without a source nothing
  // happens.
  void PlayNext(platform::AudioSource* src);

  int NextIndex() const { return Ind; }

 private:
  int Ind = 0;
  float LastTimeSec = 0.0f;
};
