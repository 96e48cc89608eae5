#pragma once
// The menu's sound button: a click mutes or unmutes the game (CGameSounds, stored in the
// settings), and it shows the speaker with waves or crossed out accordingly.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

class CDiscMuteButton : public platform::Component {
  DP_COMPONENT(CDiscMuteButton)

  platform::Ref<platform::SceneObject> OnIcon;   // shown while the sound is on
  platform::Ref<platform::SceneObject> OffIcon;  // shown while it is muted

  template <class V>
  void Visit(V& v) {
    v("OnIcon", OnIcon);
    v("OffIcon", OffIcon);
  }

  void Toggle();
  void OnEnable() override { Show(); }
  void Update() override { Show(); }

 private:
  void Show();
  int shown_ = -1;
};
