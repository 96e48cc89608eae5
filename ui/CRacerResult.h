#pragma once
// One racer's result for a result list.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/ui/Sprite.h"

class CRacerResult {
 public:
  bool IsPlayer = false;
  int32_t Place = 0;  // 1 = first
  std::string RacerName;
  // The racer's country flag.
  std::shared_ptr<platform::ui::Sprite> CountyFlag;
  int32_t Score = 0;

  CRacerResult() = default;
  CRacerResult(int32_t place, std::string name, std::shared_ptr<platform::ui::Sprite> flag, int32_t score,
               bool is_player)
      : IsPlayer(is_player), Place(place), RacerName(std::move(name)), CountyFlag(std::move(flag)), Score(score) {}
};
