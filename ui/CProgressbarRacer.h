#pragma once
// One racer's icon on a race bar, placed along the bar by its anchors.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

class CProgressbarRacer final : public platform::Component {
  DP_COMPONENT(CProgressbarRacer)
 public:
  void Awake() override;

  // Both anchors to (normalized_position, 0.5): 0 the bar's left end, 1 its right end, vertically
  // centred. Not clamped.
  void SetPosition(float normalized_position);

 private:
  // The icon's own layout rectangle.
  platform::Ref<platform::ui::RectTransform> ThisRect;
};
