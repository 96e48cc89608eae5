/*
 * Turns pointer events into a direction vector and a matching handle position. A press sets held_
 * and calls Follow, drags keep following while it is set, and release, cancel or disabling all end
 * in Reset. Background and handle are optional references, checked for null at each use.
 */
#include "platform/ui/Joystick.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"

namespace platform::ui {

void Joystick::Awake() {
  EnsureRectTransform(GetSceneObject());
  ApplyGraphics();
}

void Joystick::OnDisable() { Reset(); }

void Joystick::SetShowGraphics(bool show) {
  show_graphics_ = show;
  ApplyGraphics();
}

void Joystick::ApplyGraphics() {
  for (RectTransform* r : {background_.Get(), handle_.Get()}) {
    if (r == nullptr) continue;
    if (Graphic* g = r->GetSceneObject().GetComponent<Graphic>(); g != nullptr && g->IsEnabled() != show_graphics_)
      g->SetEnabled(show_graphics_);
  }
}

void Joystick::Follow(glm::vec2 screen) {
  RectTransform* bg = background_.Get();
  // Without a background, the joystick's own rectangle sets the circle.
  if (bg == nullptr) bg = GetSceneObject().GetComponent<RectTransform>();
  if (bg == nullptr) return;
  Rect box = bg->ScreenRect();
  float radius = 0.5f * std::min(box.width, box.height);
  if (radius <= 0.0f) return;
  glm::vec2 d = (screen - box.Center()) / radius;
  float len = glm::length(d);
  if (len > 1.0f) d /= len;
  // The dead zone blanks only the reported direction; the handle still follows d. With a zone of
  // 0.2, an offset of 0.1 moves the handle but reads zero.
  direction_ = len < dead_zone_ ? glm::vec2(0.0f) : d;
  if (RectTransform* h = handle_.Get()) {
    // The handle moves within the background's circle, in the background's local units.
    glm::vec2 size = bg->Size();
    h->SetAnchoredPosition(d * 0.5f * std::min(size.x, size.y) * handle_range_);
  }
}

void Joystick::Reset() {
  held_ = false;
  direction_ = glm::vec2(0.0f);
  if (RectTransform* h = handle_.Get()) h->SetAnchoredPosition(glm::vec2(0.0f));
}

void Joystick::OnPointerDown(const PointerEvent& e) {
  held_ = true;
  Follow(e.position);
}

void Joystick::OnDrag(const PointerEvent& e) {
  // Drags arriving after a reset are ignored until the next press.
  if (held_) Follow(e.position);
}

void Joystick::OnPointerUp(const PointerEvent&, bool) { Reset(); }
void Joystick::OnPointerCancel() { Reset(); }

}  // namespace platform::ui
