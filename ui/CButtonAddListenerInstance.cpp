#include "ui/CButtonAddListenerInstance.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

void CButtonAddListenerInstance::Start() {
  if (PrefabMethod.empty()) SetEnabled(false);
}

std::string CButtonAddListenerInstance::TargetType() const {
  const platform::ui::PersistentCall& call = PrefabMethod.front();
  if (!call.Component.empty()) return call.Component;
  if (platform::SceneObject* target = call.Target.Get())
    for (size_t i = 0; i < target->ComponentCount(); ++i)
      if (platform::TypeRegistry::HasOperation(target->ComponentAt(i), call.Method))
        return target->ComponentAt(i).TypeName();
  return {};
}

void CButtonAddListenerInstance::Update() {
  if (Bound) {
    SetEnabled(false);
    return;
  }
  if (PrefabMethod.empty()) return;
  const std::string type = TargetType();
  if (type.empty()) {
    platform::Log::DiagError("CButtonAddListenerInstance on '" + GetSceneObject().Path() +
                             "': PrefabMethod names no component type for '" + PrefabMethod.front().Method + "'");
    SetEnabled(false);
    return;
  }
  platform::Component* found = GetWorld().FindObjectOfTypeName(type);
  if (found == nullptr) return;
  SceneInstance = found;
  Bound = true;
  platform::ui::Button* button = TargetButton.Get();
  if (button == nullptr) {
    platform::Log::DiagError("CButtonAddListenerInstance on '" + GetSceneObject().Path() +
                             "': TargetButton is not assigned");
    return;
  }
  button->OnClick().AddListener([instance = SceneInstance, method = PrefabMethod.front().Method,
                                 where = GetSceneObject().Path()] {
    platform::Component* c = instance.Get();
    if (c == nullptr) return;  // the scene object is gone
    if (!platform::TypeRegistry::Call(*c, method))
      platform::Log::DiagError("CButtonAddListenerInstance on '" + where + "': " + c->TypeName() +
                               " has no operation '" + method + "'");
  });
}
