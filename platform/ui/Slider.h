#pragma once
// A value between MinValue and MaxValue (0..1 by default), shown by a fill rectangle that grows
// from one end and a handle placed along the track; pressing or dragging on the slider sets the
// value from the pointer's place along the track (the handle's parent, else the fill's parent,
// else the slider's own rectangle). Changes run "OnValueChanged" with the new value.
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace platform::ui {

enum class SliderDirection : int32_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Selectable {
  DP_COMPONENT(Slider)

  template <class V>
  void Visit(V& v) {
    VisitSelectable(v);
    v("FillRect", fill_rect_);
    v("HandleRect", handle_rect_);
    v("Direction", direction_);
    v("MinValue", min_value_);
    v("MaxValue", max_value_);
    v("WholeNumbers", whole_numbers_);
    v("Value", value_);
    v("OnValueChanged", on_value_changed_.Authored());
  }

  void Awake() override;

  float Value() const { return value_; }
  // Clamped to the range (and rounded with WholeNumbers); runs the callbacks when it changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float NormalizedValue() const;
  void SetNormalizedValue(float n) { SetValue(min_value_ + (max_value_ - min_value_) * n); }
  float MinValue() const { return min_value_; }
  float MaxValue() const { return max_value_; }
  void SetRange(float min, float max);
  bool WholeNumbers() const { return whole_numbers_; }
  void SetWholeNumbers(bool on) { whole_numbers_ = on; }
  SliderDirection Direction() const { return direction_; }
  void SetDirection(SliderDirection d) { direction_ = d; }
  RectTransform* FillRect() const { return fill_rect_.Get(); }
  void SetFillRect(RectTransform* r) { fill_rect_ = r; }
  RectTransform* HandleRect() const { return handle_rect_.Get(); }
  void SetHandleRect(RectTransform* r) { handle_rect_ = r; }
  UiEvent<float>& OnValueChanged() { return on_value_changed_; }

  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void RefreshVisual(bool groups_interactable) override;
  // Places the fill and the handle for the current value.
  void UpdateVisuals();

 private:
  float Clean(float v) const;
  void SetFromPointer(glm::vec2 screen);

  Ref<RectTransform> fill_rect_;
  Ref<RectTransform> handle_rect_;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  float min_value_ = 0.0f;
  float max_value_ = 1.0f;
  bool whole_numbers_ = false;
  float value_ = 0.0f;
  UiEvent<float> on_value_changed_;
};

}  // namespace platform::ui
