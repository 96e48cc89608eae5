#pragma once
// The country catalogue as a typed resource file ({"type": "CountryCatalogue", "fields":
// {"Countries": [...]}}, assets/Resources/Countries/Catalogue.json), which CCountries reads.
#include <vector>

#include "platform/core/Object.h"
#include "util/CCountryEntry.h"

class CCountryCatalogue final : public platform::Object {
 public:
  std::vector<CCountryEntry> Countries;

  template <class V>
  void Visit(V& v) {
    v("Countries", Countries);
  }
};
