#pragma once
// Keeps a hand particle one apparent size on screen: when created and every frame, the particle
// system's start size becomes 0.15 x the distance from the indicator's object to the main camera,
// so every newly emitted hand particle looks as large as the last, near or far.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/ParticleSystem.h"

class CHandIndicator final : public platform::Component {
  DP_COMPONENT(CHandIndicator)
 public:
  static constexpr float kSizePerMeter = 0.15f;

  void Awake() override;
  void Update() override;

  platform::ParticleSystem* GetHandParticle() const { return HandParticle.Get(); }

 private:
  void Resize();

  platform::Ref<platform::ParticleSystem> HandParticle;
};
