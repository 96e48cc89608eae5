#include "motion/CGenericMapEntry.h"

#include <algorithm>

void CGenericMapEntry::AddObject(int key, platform::Object* val) {
  if (!val) return;
  GenericObjectList& list = Entries[key];
  if (std::none_of(list.begin(), list.end(), [val](const auto& o) { return o.Get() == val; })) list.emplace_back(val);
}

bool CGenericMapEntry::RemoveObject(int key, const platform::Object* val) {
  const auto it = Entries.find(key);
  if (it == Entries.end() || !val) return false;
  GenericObjectList& list = it->second;
  const auto at = std::find_if(list.begin(), list.end(), [val](const auto& o) { return o.Get() == val; });
  if (at == list.end()) return false;
  list.erase(at);
  return true;
}

const GenericObjectList* CGenericMapEntry::GetObjects(int key) const {
  const auto it = Entries.find(key);
  return it == Entries.end() ? nullptr : &it->second;
}
