#pragma once
// A push button that reports its own id to its subscribers: the engine button on the same object
// supplies the click. An id left at -1 becomes the button's index among its siblings when it is
// created, so a row of buttons made from one template numbers itself.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "ui/MenuDelegates.h"

class CButton : public platform::Component {
  DP_COMPONENT(CButton)

  int32_t Id = -1;

  template <class V>
  void Visit(V& v) {
    v("Id", Id);
  }

  void Awake() override;

  // Appends `callback` to the click subscribers.
  void SetOnButtonClickedCallback(OnButtonClickedDelegate callback) { ButtonClickedDelegate.Add(callback); }
  int32_t GetId() const { return Id; }
  // The engine button, found on the object if the creation hook has not run yet (a copy made
  // under an object that is still being switched on).
  platform::ui::Button* GetButton();

 protected:
  platform::Ref<platform::ui::Button> mButton;

 private:
  void OnClicked();
  OnButtonClickedDelegate ButtonClickedDelegate;
};
