#pragma once
// A result list as a game drives it.
#include <vector>

#include "ui/CRacerResult.h"

class IRaceResultUI {
 public:
  virtual ~IRaceResultUI() = default;
  virtual void ShowRaceResultUI(const std::vector<CRacerResult>& results) = 0;
  virtual void HideRaceResultUI() = 0;
};
