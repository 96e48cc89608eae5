#pragma once
// Runs a list of timed screen effects: every frame each one takes one step of its life cycle
//   Idle -> Init -> FadeIn -> Update -> Fadeout -> Complete -> Idle
// started by StartEffect, ended by time (a fixed steady state) or by StopEffect.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "services/CEffectBase.h"

class CEffectRunner : public platform::Component {
  DP_COMPONENT(CEffectRunner)
 public:
  // The last created runner.
  static inline platform::Ref<CEffectRunner> Instance;

  std::vector<platform::Ref<CEffectBase>> Effects;

  template <class V>
  void Visit(V& v) {
    v("Effects", Effects);
  }

  void Awake() override;

  // One step of the effect's life cycle.
  virtual void UpdateEffect(CEffectBase& effect);
  void Update() override;

  // The first effect with that Id, or nullptr.
  CEffectBase* GetEffect(int id) const;
  // Not Idle (Complete still counts, for one more frame). False for an Id no effect has.
  bool IsRunning(int id) const;
  // Back to Init, from any state. An Id no effect has is reported and ignored.
  void StartEffect(int id);
  // To Fadeout with its timer restarted, from any state. An Id no effect has is reported and ignored.
  void StopEffect(int id);
  // One step of every effect, as a frame takes.
  void Reset();
};
