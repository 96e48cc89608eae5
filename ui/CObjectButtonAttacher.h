#pragma once
// Puts a floating button on the 3D object it sits on, before the first frame: ParentGUI's
// children make way for one copy of ObjectButtonPrefab, whose CObjectGUI follows this object and
// whose first button runs CallMethods once, on its first click.
#include <vector>

#include "foundation/Types.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvent.h"

class CObjectButtonAttacher : public platform::Component {
  DP_COMPONENT(CObjectButtonAttacher)

  platform::Ref<platform::ui::RectTransform> ParentGUI;
  Vec3 Offset{0.0f};
  float Scale = 1.0f;
  bool WorldSpaceSize = false;
  platform::Ref<platform::SceneObject> ObjectButtonPrefab;  // carries a CObjectGUI and a button
  std::vector<platform::ui::PersistentCall> CallMethods;

  template <class V>
  void Visit(V& v) {
    v("ParentGUI", ParentGUI);
    v("Offset", Offset);
    v("Scale", Scale);
    v("WorldSpaceSize", WorldSpaceSize);
    v("ObjectButtonPrefab", ObjectButtonPrefab);
    v("CallMethods", CallMethods);
  }

  void Start() override;

  // The copy made, or nullptr.
  platform::SceneObject* GetButtonObject() const { return ButtonObject.Get(); }

 private:
  platform::Ref<platform::SceneObject> ButtonObject;
};
