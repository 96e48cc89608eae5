#pragma once
// A push button: a press and a release over it, while it is interactable, is a click. The click
// runs the authored calls of "OnClick" (scene data), then the callbacks code added.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace platform::ui {

class Button final : public Selectable {
  DP_COMPONENT(Button)

  template <class V>
  void Visit(V& v) {
    VisitSelectable(v);
    v("OnClick", on_click_.Authored());
  }

  UiEvent<>& OnClick() { return on_click_; }
  // Clicks it as the pointer would, if it is interactable.
  void Click();
  int ClickCount() const { return clicks_; }

  void OnPointerUp(const PointerEvent& e, bool over) override;

 private:
  UiEvent<> on_click_;
  int clicks_ = 0;
};

}  // namespace platform::ui
