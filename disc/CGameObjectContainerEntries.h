#pragma once
// A keyed group of template variations.
#include <vector>

#include "disc/CGameObjectContainerEntry.h"
#include "platform/core/SceneObject.h"

class CGameObjectContainerEntries {
 public:
  int Key = 0;
  std::vector<CGameObjectContainerEntry> Variations;

  template <class V>
  void Visit(V& v) {
    v("Key", Key);
    v("Variations", Variations);
  }

  // None when there are no variations; otherwise variation `ind`, which must exist
  // (std::out_of_range).
  platform::SceneObject* GetAt(int ind) const;
  // None when there are no variations; otherwise one drawn uniformly.
  platform::SceneObject* GetRandom() const;
};
