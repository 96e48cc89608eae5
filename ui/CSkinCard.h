#pragma once
// The parts of one card of the skin shop that change with the player's coins and choices: the
// skin's name (shown once owned), its price (shown with the lock while locked) and the badge of
// the skin worn. The card's CMenuItemButton on the same object holds the picture and the looks.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

class CSkinCard : public platform::Component {
  DP_COMPONENT(CSkinCard)

  platform::Ref<platform::ui::Text> NameText;
  platform::Ref<platform::ui::Text> PriceText;
  platform::Ref<platform::SceneObject> WornBadge;
  Rgba AffordableColor{0.11f, 0.16f, 0.42f, 1.0f};
  Rgba TooDearColor{0.62f, 0.65f, 0.74f, 1.0f};

  template <class V>
  void Visit(V& v) {
    v("NameText", NameText);
    v("PriceText", PriceText);
    v("WornBadge", WornBadge);
    v("AffordableColor", AffordableColor);
    v("TooDearColor", TooDearColor);
  }
};
