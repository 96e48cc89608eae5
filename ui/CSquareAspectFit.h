#pragma once
// Keeps a widget square: on creation and every frame both sides become the shorter one.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

class CSquareAspectFit : public platform::Component {
  DP_COMPONENT(CSquareAspectFit)

  void Awake() override;
  void Update() override { Fit(); }

 private:
  void Fit();
  platform::Ref<platform::ui::RectTransform> RectTR;
};
