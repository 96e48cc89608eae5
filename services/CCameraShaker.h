#pragma once
// A decaying shake of the view, through the Perlin-noise module of the virtual camera it sits on:
// Shake sets the noise gains, which then fall linearly to 0 over the shake's duration; then the
// noise is switched off. Idle (its per-frame step off) until the first shake.
#include "foundation/CTickTock.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/CameraRig.h"

class CCameraShaker final : public platform::Component {
  DP_COMPONENT(CCameraShaker)
 public:
  // The virtual camera on the same object and its noise module (on it or among its children).
  platform::Ref<platform::VirtualCamera> VirtualCam;
  platform::Ref<platform::PerlinNoise> Noise;
  // Time since the current shake began.
  CTickTock Timer;
  // The gains at the start of the shake, and its length.
  float AmpGainInput = 0.0f;
  float FreqGainInput = 0.0f;
  float DurationSec = 0.0f;

  void Awake() override;
  void Update() override;

  // Replaces any shake that is running.
  void Shake(float amp, float freq, float duration_sec);
};
