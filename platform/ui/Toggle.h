#pragma once
// An on/off switch: a click flips IsOn and runs "OnValueChanged" with the new value (authored
// calls, then code-added callbacks). The Graphic (a check mark) is shown while on.
#include "platform/core/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace platform::ui {

class Toggle final : public Selectable {
  DP_COMPONENT(Toggle)

  template <class V>
  void Visit(V& v) {
    VisitSelectable(v);
    v("IsOn", is_on_);
    v("Graphic", checkmark_);
    v("OnValueChanged", on_value_changed_.Authored());
  }

  void Awake() override;
  bool IsOn() const { return is_on_; }
  // Runs the value-changed callbacks when the value changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  Graphic* Checkmark() const { return checkmark_.Get(); }
  void SetCheckmark(Graphic* g);
  UiEvent<bool>& OnValueChanged() { return on_value_changed_; }

  void OnPointerUp(const PointerEvent& e, bool over) override;
  void RefreshVisual(bool groups_interactable) override;

 private:
  void ShowCheckmark();
  bool is_on_ = true;
  Ref<Graphic> checkmark_;
  UiEvent<bool> on_value_changed_;
};

}  // namespace platform::ui
