#pragma once
// Makes its object pulse in size: between MinScale and 1 times the size it had before pulsing,
// Freq times a second, for DurationSec seconds, then back to that size exactly.
#include "foundation/CTickTock.h"
#include "foundation/Types.h"
#include "platform/core/Component.h"

class CBlinker : public platform::Component {
  DP_COMPONENT(CBlinker)

  void StartBlink(float duration, float freq, float relative_min_scale);
  bool GetIsActive() const { return Active; }
  // Switching off stops the pulse where it stands, without restoring the size.
  void SetIsActive(bool val) { Active = val; }

  void Start() override;
  void Update() override;

  template <class V>
  void Visit(V& v) {
    v("Freq", Freq);
    v("MinScale", MinScale);
    v("DurationSec", DurationSec);
    v("BlinkOnAwake", BlinkOnAwake);
  }

  float Freq = 0.0f;      // pulses per second
  float MinScale = 0.0f;  // smallest size, as a fraction of the size before pulsing
  float DurationSec = 0.0f;
  bool BlinkOnAwake = false;  // start pulsing when the object starts

 private:
  bool Active = false;
  bool OriginalScaleCaptured = false;
  Vec3 OriginalLocalScale{1.0f};
  CTickTock Timer;
};
