/*
 * Update steps the listed effects in order through UpdateEffect, a state machine whose whole state
 * lives in each effect's EffectState and Timer. StartEffect and StopEffect only set that state;
 * the effect's own methods run at its next step. A step handles one state, so a started effect
 * gets Init in one step and its first Fadein in the next.
 */
#include "services/CEffectRunner.h"

#include <stdexcept>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace {
// The percent of a fade after `elp` seconds; a fade without a positive length is complete.
float FadePercent(float elp, float duration) { return duration > 0.0f ? elp / duration * 100.0f : 100.0f; }
}  // namespace

void CEffectRunner::Awake() { Instance = this; }

void CEffectRunner::UpdateEffect(CEffectBase& effect) {
  const float elp = effect.Timer.Tock();
  switch (effect.EffectState) {
    case EEffectState::Idle:
      break;
    case EEffectState::Init:
      effect.Init();
      // The fade counts from here, so time that passed before Init is not part of it.
      effect.Timer.Tick();
      effect.EffectState = EEffectState::FadeIn;
      break;
    case EEffectState::FadeIn:
      // The percent is not capped: a 2 s fade stepped at 2.1 s passes 105, so overrides must cope
      // with values above 100. The state changes after this call, so the last Fadein gets 100 or
      // more.
      effect.Fadein(FadePercent(elp, effect.FadeinDurationSec));
      if (elp >= effect.FadeinDurationSec) {
        effect.EffectState = EEffectState::Update;
        effect.Timer.Tick();
      }
      break;
    case EEffectState::Update:
      effect.SteadyStateUpdate(elp);
      // Without a fixed duration the effect stays in this state until StopEffect moves it on.
      if (effect.IsFixedSteadyStateDuration && elp > effect.SteadyStateEffectDurationSec) {
        effect.EffectState = EEffectState::Fadeout;
        effect.Timer.Tick();
      }
      break;
    case EEffectState::Fadeout:
      effect.Fadeout(FadePercent(elp, effect.FadeoutDurationSec));
      if (elp >= effect.FadeoutDurationSec) {
        // End follows the last Fadeout, once per fade-out.
        effect.End();
        effect.EffectState = EEffectState::Complete;
      }
      break;
    case EEffectState::Complete:
      effect.EffectState = EEffectState::Idle;
      break;
    default:
      // A state without a case above throws instead of leaving the effect silently stuck.
      throw std::logic_error("CEffectRunner: effect state " + std::to_string(static_cast<int>(effect.EffectState)) +
                             " is not implemented");
  }
}

void CEffectRunner::Update() { Reset(); }

void CEffectRunner::Reset() {
  // An extra call within a frame moves states on but does not hasten a fade, which goes by elapsed
  // time. References to effects that are gone are skipped.
  for (const platform::Ref<CEffectBase>& e : Effects)
    if (CEffectBase* effect = e.Get()) UpdateEffect(*effect);
}

CEffectBase* CEffectRunner::GetEffect(int id) const {
  for (const platform::Ref<CEffectBase>& e : Effects)
    if (CEffectBase* effect = e.Get(); effect != nullptr && effect->Id == id) return effect;
  return nullptr;
}

bool CEffectRunner::IsRunning(int id) const {
  const CEffectBase* effect = GetEffect(id);
  return effect != nullptr && effect->EffectState != EEffectState::Idle;
}

void CEffectRunner::StartEffect(int id) {
  CEffectBase* effect = GetEffect(id);
  if (effect == nullptr) {
    platform::Log::DiagWarning("CEffectRunner on '" + GetSceneObject().Path() + "': StartEffect: no effect with Id " +
                               std::to_string(id));
    return;
  }
  // The timer can stay as it is, since the Init step restarts it.
  effect->EffectState = EEffectState::Init;
}

void CEffectRunner::StopEffect(int id) {
  CEffectBase* effect = GetEffect(id);
  if (effect == nullptr) {
    platform::Log::DiagWarning("CEffectRunner on '" + GetSceneObject().Path() + "': StopEffect: no effect with Id " +
                               std::to_string(id));
    return;
  }
  // An idle effect gets its Fadeout and End too, and the fade-out counts from its beginning
  // however far Fadein had come.
  effect->EffectState = EEffectState::Fadeout;
  effect->Timer.Tick();
}
