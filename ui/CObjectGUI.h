#pragma once
// A screen widget that follows a 3D object: each frame it goes to the screen point of the
// object's position plus Offset (in the object's own axes), as the main camera sees it, and with
// WorldSpaceSize it shrinks with the distance. Its first child (the label) stays hidden until the
// second frame after it starts, so it never shows at a stale place; it is hidden too while the
// point is at or behind the camera. A followed object that is inactive or gone switches the widget
// off.
#include "foundation/Types.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

class CObjectGUI : public platform::Component {
  DP_COMPONENT(CObjectGUI)

  platform::Ref<platform::ui::RectTransform> GUITransform;  // own when empty
  platform::Ref<platform::SceneObject> AttachObject;
  Vec3 Offset{0.0f};
  bool WorldSpaceSize = false;
  float Scale = 1.0f;

  template <class V>
  void Visit(V& v) {
    v("GUITransform", GUITransform);
    v("AttachObject", AttachObject);
    v("Offset", Offset);
    v("WorldSpaceSize", WorldSpaceSize);
    v("Scale", Scale);
  }

  void Awake() override;
  void Start() override;
  void Update() override;

  Vec3 GetWorldSpacePosition() const { return WorldSpacePosition; }
  bool GetIsInitialised() const { return IsInitialised; }
  // Whether the point was in front of the camera in the last frame.
  bool IsInView() const { return InView; }

 private:
  void SetLabelShown(bool shown);

  Vec3 WorldSpacePosition{0.0f};
  Vec2 Size{1.0f};
  bool IsInitialised = false;
  platform::Ref<platform::SceneObject> Child;
  bool InView = false;
};
