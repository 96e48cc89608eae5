#pragma once
// A volume fade as a routine: whoever runs it steps it once per frame. The first volume change
// happens in the step that starts it; it ends once `duration` seconds of frame time have passed,
// and leaves the source playing (a fade to 0 leaves a silent source).
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class CFadeAudioSource {
 public:
  CFadeAudioSource() = delete;
  // Ends early, silently, if the source goes away meanwhile.
  static platform::Routine StartFade(platform::Ref<platform::AudioSource> audioSource, float duration,
                                     float targetVolume);
};
