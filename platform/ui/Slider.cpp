/*
 * Keeps a number within its bounds and shows it through the anchors of two rectangles. A press or
 * drag becomes a fraction of the track, then a value that SetValue cleans, compares and stores
 * before the callbacks run. Setters for direction and rectangles only store, so their effect shows
 * when RefreshVisual or the next value change places the rectangles again.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"

namespace platform::ui {

void Slider::Awake() {
  Selectable::Awake();
  value_ = Clean(value_);
  UpdateVisuals();
}

float Slider::Clean(float v) const {
  // std::clamp would let NaN through, so non-finite input becomes min_value_ first. The bounds are
  // then sorted because clamp needs lo <= hi and a range may run from 10 down to 0.
  if (!std::isfinite(v)) v = min_value_;
  float lo = std::min(min_value_, max_value_), hi = std::max(min_value_, max_value_);
  v = std::clamp(v, lo, hi);
  return whole_numbers_ ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clean(v);
  UpdateVisuals();
}

void Slider::SetValue(float v) {
  float c = Clean(v);
  // Compared after cleaning: with whole numbers, moving from 3.2 to 3.4 stays at 3 and runs no
  // callback.
  if (c == value_) return;
  SetValueWithoutNotify(c);
  on_value_changed_.Invoke(*this, "OnValueChanged", value_);
}

void Slider::SetRange(float min, float max) {
  min_value_ = min;
  max_value_ = max;
  SetValue(value_);
}

float Slider::NormalizedValue() const {
  float span = max_value_ - min_value_;
  // A reversed range works because both signs cancel: from 10 to 0, value 4 gives -6 / -10 = 0.6.
  return span == 0.0f ? 0.0f : std::clamp((value_ - min_value_) / span, 0.0f, 1.0f);
}

void Slider::UpdateVisuals() {
  const float n = NormalizedValue();
  const bool vertical = direction_ == SliderDirection::BottomToTop || direction_ == SliderDirection::TopToBottom;
  const bool reversed = direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
  const int axis = vertical ? 1 : 0;
  if (RectTransform* fill = fill_rect_.Get()) {
    glm::vec2 lo(0.0f), hi(1.0f);
    // For n = 0.3 the fill covers 0 to 0.3 of the axis, or 0.7 to 1 when reversed.
    if (reversed)
      lo[axis] = 1.0f - n;
    else
      hi[axis] = n;
    if (fill->AnchorMin() != lo || fill->AnchorMax() != hi) fill->SetAnchors(lo, hi);
  }
  if (RectTransform* handle = handle_rect_.Get()) {
    glm::vec2 lo(0.0f), hi(1.0f);
    lo[axis] = hi[axis] = reversed ? 1.0f - n : n;
    if (handle->AnchorMin() != lo || handle->AnchorMax() != hi) handle->SetAnchors(lo, hi);
  }
}

void Slider::SetFromPointer(glm::vec2 screen) {
  RectTransform* track = nullptr;
  if (RectTransform* h = handle_rect_.Get()) track = h->ParentRect();
  if (track == nullptr)
    if (RectTransform* f = fill_rect_.Get()) track = f->ParentRect();
  if (track == nullptr) track = GetSceneObject().GetComponent<RectTransform>();
  if (track == nullptr) return;
  track->WorldCorners();  // brings the chain's positions in line
  glm::vec3 local = track->GetTransform().InverseTransformPoint({screen.x, screen.y, 0.0f});
  Rect r = track->GetRect();
  const bool vertical = direction_ == SliderDirection::BottomToTop || direction_ == SliderDirection::TopToBottom;
  const bool reversed = direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
  float size = vertical ? r.height : r.width;
  if (size <= 0.0f) return;
  // With r.x = -50, width 100 and local.x = -20, f is 0.3.
  float f = std::clamp(((vertical ? local.y - r.y : local.x - r.x)) / size, 0.0f, 1.0f);
  SetNormalizedValue(reversed ? 1.0f - f : f);
}

void Slider::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::RefreshVisual(bool groups_interactable) {
  Selectable::RefreshVisual(groups_interactable);
  UpdateVisuals();
}

}  // namespace platform::ui
