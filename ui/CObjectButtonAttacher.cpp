#include "ui/CObjectButtonAttacher.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "ui/CObjectGUI.h"

void CObjectButtonAttacher::Start() {
  platform::ui::RectTransform* parent = ParentGUI.Get();
  platform::SceneObject* prefab = ObjectButtonPrefab.Get();
  if (parent == nullptr || prefab == nullptr) {
    platform::Log::DiagError("CObjectButtonAttacher on '" + GetSceneObject().Path() + "': " +
                             (parent == nullptr ? "ParentGUI" : "ObjectButtonPrefab") + " is not assigned");
    return;
  }
  platform::World& world = GetWorld();
  for (platform::SceneObject* child : parent->GetSceneObject().Children()) world.Destroy(*child);
  platform::SceneObject& copy = world.InstantiateAsChild(*prefab, parent->GetSceneObject());
  ButtonObject = &copy;
  if (auto* button = copy.GetComponentInChildren<platform::ui::Button>()) {
    button->OnClick().AddListener([self = platform::Ref<CObjectButtonAttacher>(this),
                                   clicked = platform::Ref<platform::ui::Button>(button)] {
      CObjectButtonAttacher* attacher = self.Get();
      platform::ui::Button* b = clicked.Get();
      if (attacher == nullptr || b == nullptr) return;
      for (const platform::ui::PersistentCall& call : attacher->CallMethods)
        platform::ui::detail::RunPersistentCall(call, *b, "CallMethods");
      b->SetEnabled(false);  // it answers once
    });
  } else {
    platform::Log::DiagError("CObjectButtonAttacher on '" + GetSceneObject().Path() +
                             "': the copy of ObjectButtonPrefab has no button");
  }
  if (auto* gui = copy.GetComponentInChildren<CObjectGUI>()) {
    gui->AttachObject = &GetSceneObject();
    gui->Offset = Offset;
    gui->Scale = Scale;
    gui->WorldSpaceSize = WorldSpaceSize;
  } else {
    platform::Log::DiagError("CObjectButtonAttacher on '" + GetSceneObject().Path() +
                             "': the copy of ObjectButtonPrefab has no CObjectGUI");
  }
}
