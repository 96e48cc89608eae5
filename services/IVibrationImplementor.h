#pragma once
// A haptics back-end: one short pulse of the given kind per call, without blocking.
#include "services/EHapticTypes.h"

class IVibrationImplementor {
 public:
  virtual ~IVibrationImplementor() = default;
  virtual void Haptic(EHapticTypes type) = 0;
};
