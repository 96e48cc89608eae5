#pragma once
// One sound variant of a CAudioVariant: a clip and the source settings it is played with.
#include "platform/audio/AudioClip.h"
#include "platform/core/Object.h"

class CAudioVariantSource {
 public:
  platform::Ref<platform::AudioClip> Clip;
  float Volume = 1.0f;
  // Whether Pitch applies; a variant without it plays at pitch 1.
  bool PitchEnabled = false;
  float Pitch = 1.0f;

  template <class V>
  void Visit(V& v) {
    v("Clip", Clip);
    v("Volume", Volume);
    v("PitchEnabled", PitchEnabled);
    v("Pitch", Pitch);
  }
};
