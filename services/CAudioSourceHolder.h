#pragma once
// Carries a one-off sound: once its audio source has been heard and has fallen silent, the
// holder's object goes back through the pool's destroy, ready to be handed out again.
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class CAudioSourceHolder final : public platform::Component {
  DP_COMPONENT(CAudioSourceHolder)
 public:
  // The audio source on the same object, found at creation.
  platform::Ref<platform::AudioSource> mAudioSource;
  bool DestroyOnClipEnded = true;

  template <class V>
  void Visit(V& v) {
    v("DestroyOnClipEnded", DestroyOnClipEnded);
  }

  void Awake() override;
  void Update() override;
  void Stop();

  bool HasPlayedOnce() const { return PlayedOnce; }

 private:
  // The source has been seen playing since the holder last went back.
  bool PlayedOnce = false;
};
