#pragma once
// The desktop's Escape key. During play it pauses the level (time stops, the level reads no
// pointer) under a panel of Resume, Restart and Quit (back to the menu); on the main menu it asks
// before quitting the game. Pressed again it closes what it opened.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

class CPauseMenu : public platform::Component {
  DP_COMPONENT(CPauseMenu)

  platform::Ref<platform::SceneObject> PausePanel;
  platform::Ref<platform::SceneObject> QuitPanel;

  template <class V>
  void Visit(V& v) {
    v("PausePanel", PausePanel);
    v("QuitPanel", QuitPanel);
  }

  void Awake() override;
  void Update() override;
  void OnDisable() override;

  // Bound to the panels' buttons.
  void OnResumeClicked();
  void OnRestartClicked();
  void OnQuitLevelClicked();
  void OnQuitGameClicked();
  void OnStayClicked();

  bool IsPaused() const { return paused_; }
  bool IsAskingToQuit() const;

 private:
  void SetPaused(bool paused);
  float time_scale_before_ = 1.0f;
  bool paused_ = false;
};
