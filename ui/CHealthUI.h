#pragma once
// The health display: a number, and a particle burst when health is lost or gained. The number
// changes half a second after the burst starts, so it always ends on the latest value.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiParticleEmitter.h"

class CHealthUI : public platform::Component {
  DP_COMPONENT(CHealthUI)

  platform::Ref<platform::ui::Text> HealthText;
  int32_t Health = 0;
  platform::Ref<platform::ui::UiParticleEmitter> HealthLostParticles;
  platform::Ref<platform::ui::UiParticleEmitter> HealthGainParticles;

  template <class V>
  void Visit(V& v) {
    v("HealthText", HealthText);
    v("Health", Health);
    v("HealthLostParticles", HealthLostParticles);
    v("HealthGainParticles", HealthGainParticles);
  }

  void Start() override;

  void SetHealth(int health);
  void HealthLost();
  void HealthGain();
  // Shows the health now, cutting short a change still on its way (a result card is coming).
  void Settle();

  // The burst played last.
  platform::ui::UiParticleEmitter* PlayingParticles() const { return Particles.Get(); }

 private:
  void ChangeSequence(const platform::Ref<platform::ui::UiParticleEmitter>& burst);
  platform::Routine CrHealthChange();
  void ShowHealth();

  platform::Ref<platform::ui::UiParticleEmitter> Particles;
};
