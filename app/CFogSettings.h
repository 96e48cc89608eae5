#pragma once
// A level's fog, as authored on its level object and applied by the game manager every running
// frame.
#include <cstdint>

#include "foundation/Types.h"

// The engine's fog modes, by their engine numbers.
enum class EFogMode : int32_t {
  Linear = 1,
  Exponential = 2,
  ExponentialSquared = 3,
};

class CFogSettings {
 public:
  bool FogEnable = true;
  Rgba FogColor{0.5f, 0.5f, 0.5f, 1.0f};
  float FogStartDistance = 25.0f;
  float FogEndDistance = 300.0f;
  float FogDensity = 1.0f;  // carried, not applied
  EFogMode mFogMode = EFogMode::Linear;

  template <class V>
  void Visit(V& v) {
    v("FogEnable", FogEnable);
    v("FogColor", FogColor);
    v("FogStartDistance", FogStartDistance);
    v("FogEndDistance", FogEndDistance);
    v("FogDensity", FogDensity);
    v("mFogMode", mFogMode);
  }
};
