#pragma once
// One authored pool entry: a template and how many clones its pool keeps and refills.
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

class CSourceObjectInfo {
 public:
  // An entry without a template is ignored.
  platform::Ref<platform::SceneObject> SourceObject;
  // Clones made when the pool is built, and the level RefillPool restores.
  int PoolCount = 10;
  // Make more clones when the pool runs dry.
  bool Repool = true;
  // How many clones such a refill makes.
  int RepoolCount = 10;

  // The template's instance id (0 without a template).
  int GetInstanceId() const { return SourceObject ? SourceObject->GetInstanceID() : 0; }

  template <class V>
  void Visit(V& v) {
    v("SourceObject", SourceObject);
    v("PoolCount", PoolCount);
    v("Repool", Repool);
    v("RepoolCount", RepoolCount);
  }
};
