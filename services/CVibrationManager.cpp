/*
 * Passes haptic requests to the back-end found in Awake, either directly or from a routine that
 * spaces out several pulses. Both ways go through Haptic, so the check for a back-end is made anew
 * at each pulse.
 */
#include "services/CVibrationManager.h"

#include <stdexcept>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

void CVibrationManager::Awake() {
  Instance = this;
  // Cleared first, so a null or unsuitable component leaves no earlier back-end behind.
  VibrationImplementor = nullptr;
  platform::Component* mono = VibrationImplemtorMono.Get();
  if (mono == nullptr) return;
  // A cast sideways from the component base to an unrelated interface, which static_cast cannot
  // do; it gives null when the object does not implement it.
  auto* implementor = dynamic_cast<IVibrationImplementor*>(mono);
  if (implementor == nullptr)
    throw std::runtime_error(std::string("CVibrationManager: VibrationImplemtorMono (") + mono->TypeName() + " on '" +
                             mono->GetSceneObject().Path() + "') does not implement IVibrationImplementor");
  VibrationImplementor = implementor;
}

void CVibrationManager::Haptic(EHapticTypes haptic_type) {
  IVibrationImplementor* implementor = VibrationImplementor.Get();
  if (implementor == nullptr) {
    // Skipped rather than thrown: a pulse must never cut a release or a pass short half-way.
    if (!ReportedNoImplementor) {
      ReportedNoImplementor = true;
      platform::Log::DiagWarning("CVibrationManager on '" + GetSceneObject().Path() +
                                 "' has no VibrationImplementor; haptic pulses are skipped");
    }
    return;
  }
  implementor->Haptic(haptic_type);
}

void CVibrationManager::HapticRepeat(EHapticTypes haptic_type, int repeat_count, float one_shot_duration_sec) {
  StartRoutine(PlaySuccessive(haptic_type, repeat_count, one_shot_duration_sec));
}

platform::Routine CVibrationManager::PlaySuccessive(EHapticTypes haptic_type, int repeat_count,
                                                    float one_shot_duration_sec) {
  for (int i = 0; i < repeat_count; ++i) {
    Haptic(haptic_type);
    // Waits after the last pulse too: 3 pulses 0.2 s apart fall at about 0, 0.2 and 0.4 s, and the
    // routine ends near 0.6 s.
    co_await platform::WaitSeconds{one_shot_duration_sec};
  }
}
