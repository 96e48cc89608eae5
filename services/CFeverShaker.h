#pragma once
// Jitters the fever bar: the fuller the bar, the more often and the further it jumps about its rest
// position. At fever 0 it rests.
#include <cstdint>

#include "foundation/CTickTock.h"
#include "foundation/Types.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Slider.h"

class CFeverShaker final : public platform::Component {
  DP_COMPONENT(CFeverShaker)
 public:
  // The slider on the same object; its value is the fever level, 0..1.
  platform::Ref<platform::ui::Slider> m_Slider;
  // The largest offsets, reached at fever 1.
  float ShakeXAmountPix = 10.0f;
  float ShakeYAmountPix = 5.0f;
  // Jumps per second at fever 0 and at fever 1.
  float MinShakeFreq = 0.0f;
  float MaxShakeFreq = 20.0f;
  CTickTock Timer;
  // 0: pick the next jump's parameters, 1: wait, 2: jump.
  int32_t ShakeState = 0;
  // The slider's local position at start: the rest position.
  Vec3 LocalPos{0.0f};
  float Freq = 0.0f;
  float ShakeX = 0.0f;
  float ShakeY = 0.0f;

  template <class V>
  void Visit(V& v) {
    v("ShakeXAmountPix", ShakeXAmountPix);
    v("ShakeYAmountPix", ShakeYAmountPix);
    v("MinShakeFreq", MinShakeFreq);
    v("MaxShakeFreq", MaxShakeFreq);
  }

  void Start() override;
  void Update() override;
};
