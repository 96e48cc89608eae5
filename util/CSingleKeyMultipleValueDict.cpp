#include "util/CSingleKeyMultipleValueDict.h"

#include "util/CSceneUtil.h"

void CSingleKeyMultipleValueDict::Add(int key, platform::SceneObject* obj) { Objects[key].emplace_back(obj); }

int CSingleKeyMultipleValueDict::GetDifferentObjectCountForType(int key) const {
  const auto it = Objects.find(key);
  return it == Objects.end() ? 0 : static_cast<int>(it->second.size());
}

platform::SceneObject* CSingleKeyMultipleValueDict::GetRandomObject(int key) const {
  const auto it = Objects.find(key);
  if (it == Objects.end() || it->second.empty()) return nullptr;
  const int n = static_cast<int>(it->second.size());
  return it->second[static_cast<size_t>(CSceneUtil::GetRandomRange(0, n - 1))].Get();
}
