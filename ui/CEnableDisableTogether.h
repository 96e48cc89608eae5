#pragma once
// Switches a group of objects with itself: enabling the component activates every object of the
// list, disabling it deactivates them.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

class CEnableDisableTogether : public platform::Component {
  DP_COMPONENT(CEnableDisableTogether)

  std::vector<platform::Ref<platform::SceneObject>> Objects;

  template <class V>
  void Visit(V& v) {
    v("Objects", Objects);
  }

  void OnEnable() override { SetAll(true); }
  void OnDisable() override { SetAll(false); }

 private:
  void SetAll(bool active) {
    for (const auto& o : Objects)
      if (platform::SceneObject* s = o.Get()) s->SetActive(active);
  }
};
