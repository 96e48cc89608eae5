#pragma once
// Keeps a hand particle one apparent size on screen: when created and every frame, the particle
// system's start size becomes SizePerMeter (0.15 unless the scene says otherwise) x the distance
// from the indicator's object to the main camera, so every newly emitted hand particle looks as
// large as the last, near or far.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/ParticleSystem.h"

class CHandIndicator final : public platform::Component {
  DP_COMPONENT(CHandIndicator)
 public:
  float SizePerMeter = 0.15f;

  template <class V>
  void Visit(V& v) {
    v("SizePerMeter", SizePerMeter);
  }

  void Awake() override;
  void Update() override;

  platform::ParticleSystem* GetHandParticle() const { return HandParticle.Get(); }

 private:
  void Resize();

  platform::Ref<platform::ParticleSystem> HandParticle;
};
