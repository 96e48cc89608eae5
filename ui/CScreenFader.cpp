#include "ui/CScreenFader.h"

#include <algorithm>
#include <utility>

#include "app/CAppBase.h"
#include "foundation/Types.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "ui/anim/Easing.h"

CScreenFader::Screen CScreenFader::ScreenOf(EAppState state) {
  switch (state) {
    case EAppState::MainMenu:
      return Screen::Menu;
    case EAppState::RestartEnter:
    case EAppState::RestartExit:
    case EAppState::AutoRestart:
      return Screen::Restart;
    case EAppState::StartLevel:
    case EAppState::WaitLevelFinish:
      return Screen::Play;
    case EAppState::ResultDisplay:
    case EAppState::Wait:
      return Screen::Result;
    default:
      return Screen::None;
  }
}

void CScreenFader::Awake() {
  Instance = this;
  Apply();
}

float CScreenFader::CurrentAlpha() const {
  if (step_) {
    const float t = FadeOutSec > 0.0f ? 1.0f - std::clamp(out_left_sec_ / FadeOutSec, 0.0f, 1.0f) : 1.0f;
    // Rises from wherever a reveal had got to.
    return std::max(start_alpha_ * Easing::InQuadratic(std::clamp(in_left_sec_ / std::max(FadeInSec, 1e-4f), 0.0f, 1.0f)),
                    CoverAlpha * t);
  }
  if (in_left_sec_ <= 0.0f || FadeInSec <= 0.0f) return 0.0f;
  // Eased so the new screen shows through quickly and the last of the cover goes softly.
  return start_alpha_ * Easing::InQuadratic(std::clamp(in_left_sec_ / FadeInSec, 0.0f, 1.0f));
}

bool CScreenFader::FadeOutThen(std::function<void()> step) {
  if (running_step_ || !IsActiveAndEnabled()) return false;
  if (step_) return true;
  step_ = std::move(step);
  out_left_sec_ = FadeOutSec;
  Apply();
  return true;
}

void CScreenFader::FadeFrom(float alpha) {
  start_alpha_ = std::clamp(alpha, 0.0f, 1.0f);
  in_left_sec_ = start_alpha_ > 0.0f ? FadeInSec : 0.0f;
  Apply();
}

void CScreenFader::LateUpdate() {
  const float dt = platform::Time::UnscaledDeltaTime();
  bool ran_step = false;
  if (step_) {
    out_left_sec_ -= dt;
    if (out_left_sec_ <= 0.0f) {
      std::function<void()> step = std::move(step_);
      step_ = nullptr;
      running_step_ = true;
      step();
      running_step_ = false;
      ran_step = true;
    }
  } else if (in_left_sec_ > 0.0f) {
    in_left_sec_ = std::max(0.0f, in_left_sec_ - dt);
  }
  const CAppBase* app = CAppBase::Instance.Get();
  const Screen now = app ? ScreenOf(app->AppState) : Screen::None;
  // The first screen of a scene needs no fade: it follows a load (and a reloaded scene goes on
  // with the restart screen it left).
  const bool changed = now != Screen::None && last_ != Screen::None && now != last_;
  if (ran_step || (changed && !step_)) {
    // A result the level reached by itself comes over the course it ends: that only dims.
    FadeFrom(!ran_step && now == Screen::Result ? ResultCoverAlpha : CoverAlpha);
  }
  if (now != Screen::None) last_ = now;
  Apply();
}

void CScreenFader::Apply() {
  platform::SceneObject* cover = Cover.Get();
  if (!cover) return;
  const float alpha = CurrentAlpha();
  // Shown while a step waits, even at the first frame's nothing, so that frame's taps are caught
  // too; off when clear: nothing to draw, nothing to catch clicks.
  cover->SetActive(step_ || alpha > 0.0f);
  if (auto* image = cover->GetComponent<platform::ui::Image>()) {
    Rgba c = image->Color();
    c.a = alpha;
    image->SetColor(c);
  }
}
