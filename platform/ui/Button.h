#pragma once
// A push button: a press and a release over it, while it is interactable, is a click. The click
// runs the authored calls of "OnClick" (scene data), then the callbacks code added. Every click
// of any button (and every flip of a Toggle by the pointer) also tells the one click listener,
// so a game can answer all of them with one tap sound.
#include <functional>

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

  // Told before each click's calls; an empty function for none (the default). The owner that set
  // it clears it again when it goes.
  static void SetClickListener(std::function<void()> listener) { ClickListener() = std::move(listener); }
  static void NotifyClickListener() {
    if (ClickListener()) ClickListener()();
  }

 private:
  static std::function<void()>& ClickListener() {
    static std::function<void()> listener;
    return listener;
  }
  UiEvent<> on_click_;
  int clicks_ = 0;
};

}  // namespace platform::ui
