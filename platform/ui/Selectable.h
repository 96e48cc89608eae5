#pragma once
// The base of buttons, toggles and sliders: the interactable flag (together with the canvas
// groups above) and the colour tint of the target graphic by state (normal, pressed, disabled),
// faded over FadeDuration seconds of real time.
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"

namespace platform::ui {

enum class SelectableTransition : int32_t { None, ColorTint };

struct ColorBlock {
  Rgba NormalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Rgba PressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Rgba DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float ColorMultiplier = 1.0f;
  float FadeDuration = 0.1f;

  template <class V>
  void Visit(V& v) {
    v("NormalColor", NormalColor);
    v("PressedColor", PressedColor);
    v("DisabledColor", DisabledColor);
    v("ColorMultiplier", ColorMultiplier);
    v("FadeDuration", FadeDuration);
  }
};

class Selectable : public PointerHandler {
 public:
  // Takes the first graphic on its object as target when none is set.
  void Awake() override;

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  // Its own flag and every canvas group above it.
  bool IsInteractable() const;
  Graphic* TargetGraphic() const { return target_graphic_.Get(); }
  void SetTargetGraphic(Graphic* g) { target_graphic_ = g; }
  SelectableTransition Transition() const { return transition_; }
  void SetTransition(SelectableTransition t) { transition_ = t; }
  ColorBlock& Colors() { return colors_; }
  // Pressed by the pointer now (and the pointer over it).
  bool IsPressed() const { return pressed_ && pointer_over_; }

  bool AcceptsPress(bool groups_interactable) const override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e, bool over) override;
  void OnPointerOver(bool over) override { pointer_over_ = over; }
  void OnPointerCancel() override { pressed_ = false; }
  void RefreshVisual(bool groups_interactable) override;
  void OnDisable() override;

 protected:
  template <class V>
  void VisitSelectable(V& v) {
    v("Interactable", interactable_);
    v("Transition", transition_);
    v("TargetGraphic", target_graphic_);
    v("Colors", colors_);
  }

  bool interactable_ = true;
  SelectableTransition transition_ = SelectableTransition::ColorTint;
  Ref<Graphic> target_graphic_;
  ColorBlock colors_;
  bool pressed_ = false;
  bool pointer_over_ = false;
  bool visual_set_ = false;
};

}  // namespace platform::ui
