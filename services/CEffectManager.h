#pragma once
// The game's effect manager: the base's effects, published under its own Instance as well. It
// carries effect templates, clips and sound lists for the game's scenes; nothing here plays them.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "services/CAudioVariant.h"
#include "services/CEffectManagerBase.h"

class CEffectManager final : public CEffectManagerBase {
  DP_COMPONENT(CEffectManager)
 public:
  static inline platform::Ref<CEffectManager> Instance;

  std::vector<platform::Ref<platform::SceneObject>> EffectTemplates;
  std::vector<platform::Ref<platform::AudioClip>> SoundClips;
  CAudioVariant FirstAudioVariant;
  CAudioVariant SecondAudioVariant;

  template <class V>
  void Visit(V& v) {
    VisitEffectManager(v);
    v("EffectTemplates", EffectTemplates);
    v("SoundClips", SoundClips);
    v("FirstAudioVariant", FirstAudioVariant);
    v("SecondAudioVariant", SecondAudioVariant);
  }

  void Awake() override;
};
