#pragma once
// Lets a button inside a template call an operation of a live scene object the template cannot
// reference: PrefabMethod's first entry names a component type (its Component, else the type of
// its target's component that has the operation) and an operation. Each frame until one is found
// it looks for a live component of that type; then the button's click calls the operation on it
// by name, and the next frame this component switches itself off.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiEvent.h"

class CButtonAddListenerInstance : public platform::Component {
  DP_COMPONENT(CButtonAddListenerInstance)

  platform::Ref<platform::ui::Button> TargetButton;
  std::vector<platform::ui::PersistentCall> PrefabMethod;

  template <class V>
  void Visit(V& v) {
    v("TargetButton", TargetButton);
    v("PrefabMethod", PrefabMethod);
  }

  void Start() override;
  void Update() override;

  platform::Component* GetSceneInstance() const { return SceneInstance.Get(); }

 private:
  // The type the first entry names, or empty.
  std::string TargetType() const;

  platform::Ref<platform::Component> SceneInstance;
  bool Bound = false;
};
