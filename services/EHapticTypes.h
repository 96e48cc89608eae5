#pragma once
// The kinds of haptic pulse the game asks for, numbered as the haptics package numbers them.
#include <cstdint>

enum class EHapticTypes : int32_t {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  RigidImpact = 7,
  SoftImpact = 8,
  None = 9,
};
