#pragma once
// One cell of a grid object map: its objects by kind, each kind in the order added.
#include <map>
#include <vector>

#include "platform/core/Object.h"

using GenericObjectList = std::vector<platform::Ref<platform::Object>>;

class CGenericMapEntry {
 public:
  std::map<int, GenericObjectList>& GetEntries() { return Entries; }
  // Adds `val` under `key` (the kind's list is made on the first addition); once only.
  void AddObject(int key, platform::Object* val);
  bool RemoveObject(int key, const platform::Object* val);
  // The kind's objects, or nullptr when it has none here.
  const GenericObjectList* GetObjects(int key) const;

  std::map<int, GenericObjectList> Entries;
};
