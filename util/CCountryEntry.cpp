#include "util/CCountryEntry.h"

#include "util/CSceneUtil.h"

std::string CCountryEntry::GetRandomName(EGender gender) const {
  const std::vector<std::string>& names = GetNamesByGender(gender);
  if (names.empty()) return kDefaultName;
  return names[static_cast<size_t>(CSceneUtil::GetRandomRange(0, static_cast<int>(names.size()) - 1))];
}
