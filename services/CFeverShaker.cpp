/*
 * Update runs a cycle of three states, one per frame: sample the bar's value, wait, jump. A full
 * round therefore takes at least three frames, whatever the rate. Start must come first, as it
 * finds the slider and records the rest position.
 */
#include "services/CFeverShaker.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/core/SceneObject.h"
#include "util/CSceneUtil.h"

namespace {
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace

void CFeverShaker::Start() {
  Timer.Tick();
  m_Slider = GetSceneObject().GetComponent<platform::ui::Slider>();
  if (platform::ui::Slider* slider = m_Slider.Get()) LocalPos = slider->GetTransform().LocalPosition();
}

void CFeverShaker::Update() {
  platform::ui::Slider* slider = m_Slider.Get();
  if (slider == nullptr) return;
  platform::Transform& tr = slider->GetTransform();
  const float v = slider->Value();
  // An empty bar breaks off the cycle in any state.
  if (v == 0.0f) {
    ShakeState = 0;
    tr.SetLocalPosition(LocalPos);
    return;
  }
  switch (ShakeState) {
    case 0:
      // With the default settings a value of 0.5 gives 10 jumps per second, up to 5 sideways and
      // 2.5 up or down. These hold for the whole round, even if the bar changes during the wait.
      Freq = Lerp(MinShakeFreq, MaxShakeFreq, v);
      ShakeX = Lerp(0.0f, ShakeXAmountPix, v);
      ShakeY = Lerp(0.0f, ShakeYAmountPix, v);
      Timer.Tick();
      ShakeState = 1;
      break;
    case 1:
      // A rate of 0 never jumps: 1 / 0 is an endless wait.
      if (Timer.Tock() >= 1.0f / Freq) ShakeState = 2;
      break;
    case 2: {
      const float x = CSceneUtil::GetRandomRange(-ShakeX, ShakeX);
      const float y = CSceneUtil::GetRandomRange(-ShakeY, ShakeY);
      // The offset is added to the rest position, not the current one, so jumps do not add up to a
      // drift.
      tr.SetLocalPosition(LocalPos + Vec3(x, y, 0.0f));
      ShakeState = 0;
      break;
    }
    default:
      throw std::logic_error("CFeverShaker: ShakeState " + std::to_string(ShakeState) + " is not implemented");
  }
}
