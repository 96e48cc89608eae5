#pragma once
// A timed expiry for a short-lived label: LifeTimeSec after it starts it tells LifeTimeNotifier,
// then removes its whole object (DestroyObjectWhenFinished) or only itself.
#include <cstdint>

#include "foundation/CTickTock.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"
#include "ui/anim/CDelegate.h"

class CTextValueChanger : public platform::Component {
  DP_COMPONENT(CTextValueChanger)

  bool DestroyObjectWhenFinished = true;
  platform::Ref<platform::ui::Text> TextObject;  // not read
  int32_t IncreaseAmount = 0;                    // not read
  float LifeTimeSec = 0.0f;
  LifeTimeNotifierDelegate LifeTimeNotifier;

  template <class V>
  void Visit(V& v) {
    v("DestroyObjectWhenFinished", DestroyObjectWhenFinished);
    v("TextObject", TextObject);
    v("IncreaseAmount", IncreaseAmount);
    v("LifeTimeSec", LifeTimeSec);
  }

  void Start() override { Timer = CTickTock(); }
  void Update() override;

 private:
  CTickTock Timer;
  bool Finished = false;
};
