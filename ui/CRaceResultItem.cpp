/*
 * Writes one racer's result into the widgets of a list row, skipping each widget that is not
 * assigned.
 */
#include "ui/CRaceResultItem.h"

#include <string>

void CRaceResultItem::SetRaceResultItemValues(int place, const std::shared_ptr<platform::ui::Sprite>& flag,
                                              const std::string& name, int score, bool is_player) {
  // Picks the medal by place: 2 gives SilverMedal, while 4 or 0 gives null and no medal is
  // touched. The pointer is to the reference itself, so the image behind it still has to be
  // checked.
  const platform::Ref<platform::ui::Image>* medal = place == 1   ? &GoldMedal
                                                    : place == 2 ? &SilverMedal
                                                    : place == 3 ? &BronzeMedal
                                                                 : nullptr;
  if (medal != nullptr)
    if (platform::ui::Image* image = medal->Get()) image->SetEnabled(true);
  if (is_player)
    if (platform::ui::Image* image = PlayerImage.Get()) image->SetEnabled(true);
  if (platform::ui::Text* text = PlaceText.Get()) text->SetText(std::to_string(place));
  if (platform::ui::Image* image = FlagImage.Get()) image->SetSprite(flag);
  if (platform::ui::Text* text = NameText.Get()) text->SetText(name);
  if (platform::ui::Text* text = ScoreText.Get()) text->SetText(std::to_string(score));
}
