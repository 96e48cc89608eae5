#pragma once
// One row of a result list: place, flag, name, score, the player marker and a medal.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

class CRaceResultItem final : public platform::Component {
  DP_COMPONENT(CRaceResultItem)
 public:
  platform::Ref<platform::ui::Text> PlaceText;
  platform::Ref<platform::ui::Image> FlagImage;
  platform::Ref<platform::ui::Text> NameText;
  platform::Ref<platform::ui::Text> ScoreText;
  platform::Ref<platform::ui::Image> PlayerImage;
  platform::Ref<platform::ui::Image> GoldMedal;
  platform::Ref<platform::ui::Image> SilverMedal;
  platform::Ref<platform::ui::Image> BronzeMedal;

  template <class V>
  void Visit(V& v) {
    v("PlaceText", PlaceText);
    v("FlagImage", FlagImage);
    v("NameText", NameText);
    v("ScoreText", ScoreText);
    v("PlayerImage", PlayerImage);
    v("GoldMedal", GoldMedal);
    v("SilverMedal", SilverMedal);
    v("BronzeMedal", BronzeMedal);
  }

  // Fills the row. Places 1 to 3 switch their medal image on and the player's row its marker;
  // nothing is switched off, so the row starts from its template's state.
  void SetRaceResultItemValues(int place, const std::shared_ptr<platform::ui::Sprite>& flag, const std::string& name,
                               int score, bool is_player);
};
