#pragma once
// The game's haptics back-end: hands each pulse to the platform's haptics service, asking for no
// plain-vibration fallback, no gamepad rumble and no controller.
#include "platform/core/Component.h"
#include "services/IVibrationImplementor.h"

class CNativeHapticImplementor final : public platform::Component, public IVibrationImplementor {
  DP_COMPONENT(CNativeHapticImplementor)
 public:
  // A kind outside 0..9 throws std::domain_error (not supported).
  void Haptic(EHapticTypes type) override;
};
