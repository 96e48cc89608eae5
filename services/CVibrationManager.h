#pragma once
// The one door to haptics: gameplay asks for a pulse of a kind, once or as a short train, and the
// manager hands each pulse to the back-end component the scene assigns. Without a back-end a
// pulse is skipped (and that is reported once on the diagnostics channel), so a missing back-end
// never breaks the caller's step.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "services/EHapticTypes.h"
#include "services/IVibrationImplementor.h"

class CVibrationManager final : public platform::Component {
  DP_COMPONENT(CVibrationManager)
 public:
  static inline platform::Ref<CVibrationManager> Instance;

  // The component that implements the back-end (scene).
  platform::Ref<platform::Component> VibrationImplemtorMono;
  // Taken from VibrationImplemtorMono on creation.
  platform::Ref<IVibrationImplementor> VibrationImplementor;

  template <class V>
  void Visit(V& v) {
    v("VibrationImplemtorMono", VibrationImplemtorMono);
  }

  // Publishes the manager and takes the back-end. A VibrationImplemtorMono that does not implement
  // IVibrationImplementor throws (a configuration error that ends the creation step).
  void Awake() override;

  // One pulse, at once.
  void Haptic(EHapticTypes haptic_type);
  // `repeat_count` pulses `one_shot_duration_sec` apart; the first is given inside this call.
  void HapticRepeat(EHapticTypes haptic_type, int repeat_count, float one_shot_duration_sec);

 private:
  platform::Routine PlaySuccessive(EHapticTypes haptic_type, int repeat_count, float one_shot_duration_sec);

  bool ReportedNoImplementor = false;
};
