/*
 * StartFade is a coroutine that moves the volume in a straight line from the value it first reads:
 * from 1 to 0.2 over 2 s, it is at 0.8 after 0.5 s.
 */
#include "services/CFadeAudioSource.h"

#include <algorithm>

#include "platform/core/Time.h"

platform::Routine CFadeAudioSource::StartFade(platform::Ref<platform::AudioSource> audioSource, float duration,
                                              float targetVolume) {
  float elapsed = 0.0f;
  platform::AudioSource* source = audioSource.Get();
  if (source == nullptr) co_return;
  const float start = source->GetVolume();
  while (elapsed < duration) {
    // Looked up again after each suspension, because the source may have been destroyed in
    // between.
    source = audioSource.Get();
    if (source == nullptr) co_return;
    elapsed += platform::Time::DeltaTime();
    const float f = std::clamp(elapsed / duration, 0.0f, 1.0f);
    source->SetVolume(start + (targetVolume - start) * f);
    co_await platform::NextFrame{};
  }
}
