#pragma once
// Fades every change of screen (menu, play, result, restart) instead of cutting. A step that
// changes the screen on a tap (PLAY, NEXT, RESTART, the pause panel's choices) first lets the
// cover rise over the old screen (`FadeOutThen`), then runs; the new screen is revealed as the
// cover fades away. A change the app makes on its own (a level's result) cannot wait, so the
// cover is put over the new screen at once and fades: a result card only dims the course first.
// The clock is the unscaled one, so a pause does not hold a fade, and while the cover shows it
// swallows clicks: a tap meant for the old screen never lands on the next one.
#include <functional>

#include "app/EAppState.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

class CScreenFader : public platform::Component {
  DP_COMPONENT(CScreenFader)

 public:
  static platform::Ref<CScreenFader> Instance;

  // The screens between which the fader fades; states of one screen share it.
  enum class Screen { None, Menu, Restart, Play, Result };
  static Screen ScreenOf(EAppState state);

  // A full-screen Image (a raycast target) on a canvas above the others.
  platform::Ref<platform::SceneObject> Cover;
  float FadeOutSec = 0.1f;
  float FadeInSec = 0.15f;
  float CoverAlpha = 1.0f;
  float ResultCoverAlpha = 0.55f;

  template <class V>
  void Visit(V& v) {
    v("Cover", Cover);
    v("FadeOutSec", FadeOutSec);
    v("FadeInSec", FadeInSec);
    v("CoverAlpha", CoverAlpha);
    v("ResultCoverAlpha", ResultCoverAlpha);
  }

  void Awake() override;
  // After the app's Update, so a new screen is never drawn uncovered.
  void LateUpdate() override;

  // Raises the cover, then runs `step` under it. While one step waits, another is swallowed (a
  // double tap starts nothing twice). Returns false, and runs nothing, if the fader is not live.
  bool FadeOutThen(std::function<void()> step);
  // Whether a waiting step is running now: what it calls must not wait again.
  bool IsRunningStep() const { return running_step_; }
  bool IsWaiting() const { return static_cast<bool>(step_); }
  // Starts a fade from `alpha` to clear.
  void FadeFrom(float alpha);
  float CurrentAlpha() const;

 private:
  void Apply();
  Screen last_ = Screen::None;
  std::function<void()> step_;
  bool running_step_ = false;
  float out_left_sec_ = 0.0f;
  float start_alpha_ = 0.0f;
  float in_left_sec_ = 0.0f;
};

inline platform::Ref<CScreenFader> CScreenFader::Instance;
