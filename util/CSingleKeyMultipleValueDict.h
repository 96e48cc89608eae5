#pragma once
// Scene objects listed under int keys, duplicates allowed, in the order added; one drawn at random.
#include <map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

class CSingleKeyMultipleValueDict {
 public:
  std::map<int, std::vector<platform::Ref<platform::SceneObject>>> Objects;

  void Add(int key, platform::SceneObject* obj);
  int GetKeyCount() const { return static_cast<int>(Objects.size()); }
  int GetDifferentObjectCountForType(int key) const;
  // A uniformly drawn entry of the key's list (from the shared generator), or nullptr.
  platform::SceneObject* GetRandomObject(int key) const;
};
