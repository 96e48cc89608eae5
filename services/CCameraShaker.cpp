#include "services/CCameraShaker.h"

#include <algorithm>

#include "platform/core/SceneObject.h"

void CCameraShaker::Awake() {
  Timer.Tick();
  VirtualCam = GetSceneObject().GetComponent<platform::VirtualCamera>();
  if (platform::VirtualCamera* cam = VirtualCam.Get()) Noise = cam->GetNoise();
  // Nothing happens until the first shake; the noise keeps its authored settings until then.
  SetEnabled(false);
}

void CCameraShaker::Update() {
  const float t = Timer.Tock();
  platform::PerlinNoise* noise = Noise.Get();
  if (t > DurationSec) {
    SetEnabled(false);
    if (noise != nullptr) noise->SetEnabled(false);
    return;
  }
  if (noise == nullptr) return;
  // A zero-length shake is over at once; no 0 / 0 reaches the gains.
  const float f = DurationSec > 0.0f ? std::clamp(t / DurationSec, 0.0f, 1.0f) : 1.0f;
  noise->AmplitudeGain = AmpGainInput * (1.0f - f);
  noise->FrequencyGain = FreqGainInput * (1.0f - f);
}

void CCameraShaker::Shake(float amp, float freq, float duration_sec) {
  Timer.Tick();
  AmpGainInput = amp;
  FreqGainInput = freq;
  DurationSec = duration_sec;
  SetEnabled(true);
  if (platform::PerlinNoise* noise = Noise.Get()) noise->SetEnabled(true);
}
