#pragma once
// A citizen drawn from the country catalogue: a country, its flag and a first name.
#include <memory>
#include <string>

#include "platform/ui/Sprite.h"
#include "util/ECountryCode.h"

class CCitizen {
 public:
  ECountryCode Country = ECountryCode::OW;
  std::shared_ptr<platform::ui::Sprite> FlagOfCountry;  // none when the country has no picture
  std::string Name;
};
