/*
 * StartEffect and StopEffect leave this object's state alone and hand its Id to the current
 * CEffectRunner, which searches its own list. The effect must therefore be in that list, and of
 * several with the same Id the first one listed responds.
 */
#include "services/CEffectBase.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "services/CEffectRunner.h"

void CEffectBase::Awake() { Timer = CTickTock(); }

void CEffectBase::StartEffect() {
  if (CEffectRunner* runner = CEffectRunner::Instance.Get()) {
    runner->StartEffect(Id);
  } else {
    platform::Log::DiagWarning("CEffectBase on '" + GetSceneObject().Path() + "': no CEffectRunner to start effect " +
                               std::to_string(Id));
  }
}

void CEffectBase::StopEffect() {
  if (CEffectRunner* runner = CEffectRunner::Instance.Get()) {
    runner->StopEffect(Id);
  } else {
    platform::Log::DiagWarning("CEffectBase on '" + GetSceneObject().Path() + "': no CEffectRunner to stop effect " +
                               std::to_string(Id));
  }
}
