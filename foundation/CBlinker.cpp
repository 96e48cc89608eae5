#include "foundation/CBlinker.h"

#include <cmath>

#include "foundation/CTime.h"
#include "platform/core/Transform.h"

void CBlinker::Start() {
  Timer = CTickTock();
  OriginalLocalScale = GetTransform().LocalScale();
  if (BlinkOnAwake) StartBlink(DurationSec, Freq, MinScale);
}

void CBlinker::StartBlink(float duration, float freq, float relative_min_scale) {
  Timer = CTickTock();
  DurationSec = duration;
  Freq = freq;
  MinScale = relative_min_scale;
  // Captured once: a blink restarted mid-pulse must not take the shrunk size as its base.
  if (!OriginalScaleCaptured) {
    OriginalLocalScale = GetTransform().LocalScale();
    OriginalScaleCaptured = true;
  }
  Active = true;
}

void CBlinker::Update() {
  if (!Active) return;
  // On the game clock, not the blink's own time, so blinkers started apart pulse in step.
  const float t = CTime::GetInstance().GetTime();
  const float k = MinScale + (std::sin(6.2831855f * Freq * t) + 1.0f) / 2.0f * (1.0f - MinScale);
  platform::Transform& transform = GetTransform();
  transform.SetLocalScale(k * OriginalLocalScale);
  if (Timer.Tock() > DurationSec) {
    transform.SetLocalScale(OriginalLocalScale);
    Active = false;
  }
}
