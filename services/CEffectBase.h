#pragma once
// A timed screen effect: it fades in, holds, and fades out, stepped by a CEffectRunner that finds
// it by Id. The steps do nothing here; effects override them.
//
// Scene event bindings call operations without arguments, so an effect also answers to
// "StartEffect" and "StopEffect" itself: they ask the runner to start or stop the effect of this
// Id.
#include <cstdint>

#include "foundation/CTickTock.h"
#include "platform/core/Component.h"
#include "services/EEffectState.h"
#include "services/IEffect.h"

class CEffectBase : public platform::Component, public IEffect {
  DP_COMPONENT(CEffectBase)
 public:
  int32_t Id = 0;
  // Seconds; a duration of 0 or less makes that fade instant.
  float FadeinDurationSec = 0.0f;
  float FadeoutDurationSec = 0.0f;
  // Whether the steady state ends by itself, after SteadyStateEffectDurationSec.
  bool IsFixedSteadyStateDuration = false;
  float SteadyStateEffectDurationSec = 0.0f;
  EEffectState EffectState = EEffectState::Idle;
  // Time since the current state began.
  CTickTock Timer;

  template <class V>
  void Visit(V& v) {
    VisitEffect(v);
  }

  void Start() override {}
  void Awake() override;
  void End() override {}
  void Fadein(float) override {}
  void Fadeout(float) override {}
  void Init() override {}
  void SteadyStateUpdate(float) override {}

  // For scene event bindings: CEffectRunner::Instance starts or stops this effect's Id.
  void StartEffect();
  void StopEffect();

 protected:
  template <class V>
  void VisitEffect(V& v) {
    v("Id", Id);
    v("FadeinDurationSec", FadeinDurationSec);
    v("FadeoutDurationSec", FadeoutDurationSec);
    v("IsFixedSteadyStateDuration", IsFixedSteadyStateDuration);
    v("SteadyStateEffectDurationSec", SteadyStateEffectDurationSec);
    v("EffectState", EffectState);
  }
};
