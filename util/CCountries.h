#pragma once
// The countries a game draws citizens from: the player's own possible identities (OwnInfo) and
// every other country (CountryEntries, from the scene and then from the catalogue resource, the
// scene's entry winning for a code both give). Every result is a new CCitizen.
#include <map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "util/CCitizen.h"
#include "util/CCountryCatalogue.h"
#include "util/CCountryEntry.h"
#include "util/EGender.h"

class CCountries : public platform::Component {
  DP_COMPONENT(CCountries)

  std::vector<CCountryEntry> OwnInfo;
  std::vector<CCountryEntry> CountryEntries;
  platform::Ref<CCountryCatalogue> Catalogue;
  std::map<ECountryCode, CCountryEntry> CountryDict;  // code and flag only

  template <class V>
  void Visit(V& v) {
    v("OwnInfo", OwnInfo);
    v("CountryEntries", CountryEntries);
    v("Catalogue", Catalogue);
  }

  void Awake() override;

  // Rebuilds CountryDict from CountryEntries. Two entries of one code are the caller's data error
  // (std::invalid_argument; the entries before it stay).
  void Init();
  // An empty OwnInfo gives an empty citizen (code OW, no flag, no name) instead of a draw from
  // nothing.
  CCitizen GetOwnInfoRandom(EGender gender) const;
  // The citizen of OwnInfo[ind]; an index outside it is std::out_of_range.
  CCitizen GetOwnFlagRandom(int ind, EGender gender) const;
  // A citizen of a uniformly drawn entry of CountryEntries; empty when there are none.
  CCitizen PickARandomCountry(EGender gender) const;
  // The flag of the code, or none.
  std::shared_ptr<platform::ui::Sprite> GetCountryFlag(ECountryCode code) const;

 private:
  static CCitizen CitizenOf(const CCountryEntry& entry, EGender gender);
  bool catalogue_merged_ = false;
};
