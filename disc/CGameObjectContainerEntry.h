#pragma once
// One template of a keyed group.
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

class CGameObjectContainerEntry {
 public:
  platform::Ref<platform::SceneObject> Prefab;

  template <class V>
  void Visit(V& v) {
    v("Prefab", Prefab);
  }
};
