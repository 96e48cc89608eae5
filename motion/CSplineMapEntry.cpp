#include "motion/CSplineMapEntry.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/World.h"

bool CSplineMapEntry::AddObject(CSplineObject* obj) {
  if (!obj || Contains(obj)) return false;
  Objects.emplace_back(obj);
  return true;
}

bool CSplineMapEntry::Contains(const CSplineObject* obj) const {
  if (!obj) return false;
  return std::any_of(Objects.begin(), Objects.end(), [obj](const auto& o) { return o.Get() == obj; });
}

bool CSplineMapEntry::RemoveObject(CSplineObject* obj) {
  if (!obj) return false;
  const auto it = std::find_if(Objects.begin(), Objects.end(), [obj](const auto& o) { return o.Get() == obj; });
  if (it == Objects.end()) return false;
  Objects.erase(it);
  obj->Bucket = -1;
  obj->GetWorld().Destroy(*obj);
  return true;
}

void CSplineMapEntry::Filter(int key, std::map<int, SplineObjectList>& ret) {
  for (auto it = Objects.begin(); it != Objects.end();) {
    CSplineObject* o = it->Get();
    if (!o) {
      platform::Log::Error("Fİlter error the indexed object is gone");
      it = Objects.erase(it);
      continue;
    }
    if (o->Key == key) ret[key].emplace_back(o);
    ++it;
  }
}
