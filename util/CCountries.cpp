#include "util/CCountries.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/ui/SpriteLibrary.h"
#include "util/CSceneUtil.h"

namespace {

std::shared_ptr<platform::ui::Sprite> Picture(const std::string& name) {
  return name.empty() ? nullptr : platform::ui::SpriteLibrary::Find(name);
}

const char* CodeName(ECountryCode code) {
  const int i = static_cast<int>(code) - 1;
  return i >= 0 && i < static_cast<int>(kCountryCodeNames.size()) ? kCountryCodeNames[static_cast<size_t>(i)] : "?";
}

}  // namespace

void CCountries::Awake() {
  if (const CCountryCatalogue* catalogue = Catalogue.Get(); catalogue && !catalogue_merged_) {
    catalogue_merged_ = true;
    for (const CCountryEntry& e : catalogue->Countries) {
      const bool given = std::any_of(CountryEntries.begin(), CountryEntries.end(),
                                     [&e](const CCountryEntry& s) { return s.CountryCode == e.CountryCode; });
      if (!given) CountryEntries.push_back(e);
    }
  }
  Init();
}

void CCountries::Init() {
  CountryDict.clear();
  for (const CCountryEntry& e : CountryEntries) {
    if (CountryDict.count(e.CountryCode))
      throw std::invalid_argument(std::string("CCountries: two entries for the country ") + CodeName(e.CountryCode));
    CCountryEntry kept;
    kept.CountryCode = e.CountryCode;
    kept.Flag = e.Flag;
    CountryDict.emplace(e.CountryCode, std::move(kept));
  }
}

CCitizen CCountries::CitizenOf(const CCountryEntry& entry, EGender gender) {
  CCitizen c;
  c.Country = entry.CountryCode;
  c.FlagOfCountry = Picture(entry.Flag);
  c.Name = entry.GetRandomName(gender);
  return c;
}

CCitizen CCountries::GetOwnInfoRandom(EGender gender) const {
  // A draw from (0, -1) would index before the list; with nothing to draw from there is no one.
  if (OwnInfo.empty()) return CCitizen{};
  return GetOwnFlagRandom(CSceneUtil::GetRandomRange(0, static_cast<int>(OwnInfo.size()) - 1), gender);
}

CCitizen CCountries::GetOwnFlagRandom(int ind, EGender gender) const {
  if (ind < 0 || static_cast<size_t>(ind) >= OwnInfo.size())
    throw std::out_of_range("CCountries.GetOwnFlagRandom: index " + std::to_string(ind) + " outside the " +
                            std::to_string(OwnInfo.size()) + " own entries");
  return CitizenOf(OwnInfo[static_cast<size_t>(ind)], gender);
}

CCitizen CCountries::PickARandomCountry(EGender gender) const {
  if (CountryEntries.empty()) return CCitizen{};
  return CitizenOf(
      CountryEntries[static_cast<size_t>(CSceneUtil::GetRandomRange(0, static_cast<int>(CountryEntries.size()) - 1))],
      gender);
}

std::shared_ptr<platform::ui::Sprite> CCountries::GetCountryFlag(ECountryCode code) const {
  const auto it = CountryDict.find(code);
  return it == CountryDict.end() ? nullptr : Picture(it->second.Flag);
}
