#pragma once
// One country of the catalogue: its code, its English short name, the name of its flag picture
// (under Textures/, e.g. "Flags/FR"; empty when it has none) and first names to draw from.
#include <string>
#include <vector>

#include "util/ECountryCode.h"
#include "util/EGender.h"

class CCountryEntry {
 public:
  // The first name of a citizen of a country whose list of that gender is empty.
  static constexpr const char* kDefaultName = "Alex";

  ECountryCode CountryCode = ECountryCode::OW;
  std::string CountryName;
  std::string Flag;
  std::vector<std::string> MaleNames;
  std::vector<std::string> FemaleNames;

  template <class V>
  void Visit(V& v) {
    v("CountryCode", CountryCode);
    v("CountryName", CountryName);
    v("Flag", Flag);
    v("MaleNames", MaleNames);
    v("FemaleNames", FemaleNames);
  }

  const std::vector<std::string>& GetNamesByGender(EGender gender) const {
    return gender == EGender::Female ? FemaleNames : MaleNames;
  }
  // A uniformly drawn name of that list (shared generator), or kDefaultName when it is empty.
  std::string GetRandomName(EGender gender) const;
};
