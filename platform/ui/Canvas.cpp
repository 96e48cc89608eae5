#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {
namespace {
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> canvases;
  return canvases;
}
uint64_t next_sequence = 1;

void Unregister(Canvas* c) {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), c), r.end());
}
}  // namespace

const std::vector<Canvas*>& Canvas::Enabled() { return Registry(); }

void Canvas::Awake() {
  EnsureRectTransform(GetSceneObject());
  // Placed from the start, so widgets positioned in screen pixels before the first frame's
  // layout stay where they were put.
  if (IsRootCanvas()) ApplyScreen(Input::Screen());
}

void Canvas::OnEnable() {
  // Removing first keeps a single entry per canvas. Enabling again moves it to the end with a new
  // number, so list order and sequence agree.
  Unregister(this);
  enable_sequence_ = next_sequence++;
  Registry().push_back(this);
}

void Canvas::OnDisable() { Unregister(this); }
// The list holds raw pointers, so a destroyed canvas must leave it; removing one that is already
// gone does nothing.
void Canvas::OnDestroy() { Unregister(this); }

bool Canvas::IsRootCanvas() const {
  for (SceneObject* p = GetSceneObject().Parent(); p != nullptr; p = p->Parent())
    if (p->GetComponent<Canvas>() != nullptr) return false;
  return true;
}

RectTransform& Canvas::GetRectTransform() const { return EnsureRectTransform(GetSceneObject()); }

void Canvas::ApplyScreen(ScreenSize screen) {
  float s = 1.0f;
  if (CanvasScaler* scaler = GetSceneObject().GetComponent<CanvasScaler>()) s = scaler->ComputeScale(screen);
  scale_factor_ = s;
  glm::vec2 size(static_cast<float>(screen.width), static_cast<float>(screen.height));
  RectTransform& rt = GetRectTransform();
  // An anchored position from a scene file means nothing for a canvas: taken (and dropped) first,
  // so it cannot move the canvas off the place the screen gives it.
  rt.Reconcile();
  Transform& t = GetTransform();
  t.SetPosition({0.5f * size.x, 0.5f * size.y, 0.0f});
  t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  t.SetLocalScale({s, s, 1.0f});
  if (rt.AnchorMin() != glm::vec2(0.0f) || rt.AnchorMax() != glm::vec2(0.0f)) rt.SetAnchors({0, 0}, {0, 0});
  if (rt.Pivot() != glm::vec2(0.5f)) rt.SetPivot({0.5f, 0.5f});
  rt.SetSizeDelta(size / s);
  // The canvas is placed by the screen, not by its anchors.
  rt.Reconcile();
}

}  // namespace platform::ui
