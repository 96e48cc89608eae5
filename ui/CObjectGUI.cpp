#include "ui/CObjectGUI.h"

#include <glm/geometric.hpp>

#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"

void CObjectGUI::Awake() {
  platform::SceneObject& o = GetSceneObject();
  if (o.ChildCount() > 0) Child = &o.Child(0);
}

void CObjectGUI::Start() {
  if (!GUITransform) GUITransform = &platform::ui::EnsureRectTransform(GetSceneObject());
  const Vec3 s = GUITransform->GetTransform().LocalScale();
  Size = {s.x, s.y};
  SetLabelShown(false);
}

void CObjectGUI::SetLabelShown(bool shown) {
  InView = shown;
  if (platform::SceneObject* child = Child.Get()) {
    if (child->ActiveSelf() != shown) child->SetActive(shown);
    return;
  }
  // A widget that is its own label: its graphics are switched instead.
  platform::SceneObject& o = GetSceneObject();
  for (size_t i = 0; i < o.ComponentCount(); ++i)
    if (auto* g = dynamic_cast<platform::ui::Graphic*>(&o.ComponentAt(i))) g->SetEnabled(shown);
}

void CObjectGUI::Update() {
  platform::ui::RectTransform* gui = GUITransform.Get();
  if (gui == nullptr) return;
  platform::Transform& t = gui->GetTransform();
  if (!IsInitialised) {
    IsInitialised = true;
    const Vec3 s = t.LocalScale();
    Size = {s.x, s.y};
    if (!WorldSpaceSize) t.SetLocalScale({Scale, Scale, Scale});
    SetLabelShown(false);
    return;
  }
  platform::SceneObject* followed = AttachObject.Get();
  if (followed == nullptr || !followed->ActiveInHierarchy()) {
    GetSceneObject().SetActive(false);
    return;
  }
  const platform::Transform& ft = followed->GetTransform();
  WorldSpacePosition = ft.Position() + ft.TransformVector(Offset);
  platform::Camera* cam = platform::Camera::Main(GetWorld());
  if (cam == nullptr) {
    SetLabelShown(false);
    return;
  }
  const Vec3 screen = cam->WorldToScreenPoint(WorldSpacePosition);
  // At or behind the camera the projection mirrors the point: nothing to show there.
  if (!(screen.z > 0.0f)) {
    SetLabelShown(false);
    return;
  }
  SetLabelShown(true);
  t.SetPosition({screen.x, screen.y, 0.0f});
  if (WorldSpaceSize) {
    const float distance = glm::distance(WorldSpacePosition, cam->GetTransform().Position());
    t.SetLocalScale({Size.x * Scale / distance, Size.y * Scale / distance, 0.0f});
  }
}
