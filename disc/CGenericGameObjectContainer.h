#pragma once
// Keyed groups of templates (the disc game keeps its disc under key 0, variation 0).
#include <map>
#include <vector>

#include "disc/CGameObjectContainerEntries.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

class CGenericGameObjectContainer : public platform::Component {
  DP_COMPONENT(CGenericGameObjectContainer)

  int ContainerId = 0;  // identifies the container; not read
  std::vector<CGameObjectContainerEntries> GameObjects;
  std::map<int, CGameObjectContainerEntries> EntryDict;  // built on creation

  template <class V>
  void Visit(V& v) {
    v("ContainerId", ContainerId);
    v("GameObjects", GameObjects);
  }

  // Builds EntryDict; a key given twice is a scene error (std::invalid_argument), and the map
  // keeps the entries before it.
  void Awake() override;

  platform::SceneObject* GetGameObject(int key, int ind) const;
  platform::SceneObject* GetRandomObject(int key) const;
};
