#include "services/CNativeHapticImplementor.h"

#include "platform/device/Haptics.h"

void CNativeHapticImplementor::Haptic(EHapticTypes type) {
  // The package lists the same ten kinds in the same order, so the number carries over.
  const platform::HapticPattern pattern = platform::HapticPatternFromInt(static_cast<int>(type));
  platform::HapticOptions options;
  options.fallback_vibration = false;
  options.gamepad_rumble = false;
  options.controller_id = -1;
  platform::Haptics::Play(pattern, options);
}
