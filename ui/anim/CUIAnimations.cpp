/*
 * Feeds the scale, counter, fill, colour and alpha animations of one widget into the shared tween
 * step. The public methods choose range, rate and curve; the routine is then started under its
 * channel's handle, which lets a new animation replace the running one. Each step looks its target
 * up again, so a vanished target is skipped while the routine runs on to its finished list.
 */
#include "ui/anim/CUIAnimations.h"

#include <cmath>
#include <string>

#include "foundation/CTime.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/anim/CTween.h"

namespace {
// Whole numbers as the counter shows them: rounded half away from zero.
std::string CounterText(double v) { return std::to_string(std::llround(v)); }

// OutCubicSmall mirrored, so it starts slowly and ends fast: at 0.5 it gives 1 - 0.711, about
// 0.289.
float InCubicSmall(float t) { return 1.0f - Easing::OutCubicSmall(1.0f - t); }
}  // namespace

bool CUIAnimations::Assigned(bool present, const char* field) const {
  if (!present)
    platform::Log::DiagError(std::string("CUIAnimations on '") + GetSceneObject().Path() + "': " + field +
                             " is not assigned!");
  return present;
}

// ---------------------------------------------------------------- group alpha

void CUIAnimations::GroupAlphaFromToLinear(float from, float to, float speed) {
  // Returning here leaves the finished list uncalled, so a caller must not wait for a callback
  // when the target is missing.
  if (!Assigned(static_cast<bool>(m_CanvasGroup), "m_CanvasGroup")) return;
  CTween::Animate(*this, GroupAlphaRoutine, from, to, speed, CTween::Linear,
                  [this](float v) {
                    if (auto* g = m_CanvasGroup.Get()) g->SetAlpha(v);
                  },
                  OnGroupAlphaAnimationFinished);
}

// ---------------------------------------------------------------- scale

void CUIAnimations::ShowScale(float v) {
  if (auto* r = m_RectTransform.Get()) r->SetLocalScale(Vec3(v));
}

void CUIAnimations::Scale(float from, float to, float speed, EasingFunction easing) {
  if (!Assigned(static_cast<bool>(m_RectTransform), "m_RectTransform")) return;
  CTween::Animate(*this, ScaleRoutine, from, to, speed, easing, [this](float v) { ShowScale(v); },
                  OnScaleAnimationFinished);
}

void CUIAnimations::ScaleFromTo(float from, float to, float speed, EasingFunction easing) {
  Scale(from, to, speed, easing);
}

void CUIAnimations::ScaleFromToLinear(float from, float to, float speed) { Scale(from, to, speed, CTween::Linear); }

void CUIAnimations::ScaleFromToElasticOut(float from, float to, float speed) {
  Scale(from, to, speed, Easing::ElasticOutSmall);
}

void CUIAnimations::ScaleZeroOneElastic() { Scale(0.0f, 1.0f, 0.8f, Easing::ElasticOutSmall); }

void CUIAnimations::ScaleDownUpElastic(float scale) {
  if (!Assigned(static_cast<bool>(m_RectTransform), "m_RectTransform")) return;
  // Uses the same handle as the other scale animations, so either kind stops the other.
  CTween::Restart(*this, ScaleRoutine, CrScaleDownUpElastic(scale));
}

platform::Routine CUIAnimations::CrScaleDownUpElastic(float scale) {
  const float start_scale = 1.0f;
  float t = 0.0f;
  do {  // down to `scale`, quickly
    t += CTime::GetInstance().GetDeltaTime() * 15.0f;
    // The curve is run backwards, from 1 at t = 0 to 0 at t = 1. With scale 0.8 and t = 0.5 this
    // shows 0.8 + 0.2 * 0.711, about 0.94.
    ShowScale(scale + (start_scale - scale) * Easing::OutCubicSmall(1.0f - t));
    co_await platform::NextFrame{};
  } while (t < 1.0f);
  // The second phase begins in the same frame that ends the first.
  t = 0.0f;
  do {  // and back up to 1 with an overshoot
    t += CTime::GetInstance().GetDeltaTime() * 1.2f;
    ShowScale(scale + (1.0f - scale) * Easing::ElasticOutSmall(t));
    co_await platform::NextFrame{};
  } while (t < 1.0f);
  ShowScale(1.0f);
  OnScaleAnimationFinished.Invoke();
}

// ---------------------------------------------------------------- counter

void CUIAnimations::AnimateCounterText(int to) {
  // Sending the same value again neither restarts a running count nor starts a new one.
  if (to == CounterTextVal) return;
  // A call with 80 while the text still counts to 50 starts at 50, not at the number on screen.
  const int from = CounterTextVal;
  CounterTextVal = to;  // at once, before the animation has run
  AnimateCounterText(from, to);
}

// Leaves CounterTextVal alone, so the next one-argument call still starts from the value stored
// there. The curve falls again past t = 1: counting from 0 to 100, a last step at t = 1.2 shows 86
// just before 100.
void CUIAnimations::AnimateCounterText(int from, int to) {
  if (!Assigned(static_cast<bool>(m_Text), "m_Text")) return;
  // In double, so totals beyond a float's whole numbers still count exactly.
  CTween::Animate(*this, CounterRoutine, static_cast<double>(from), static_cast<double>(to), 1.5f, Easing::InOutCubic,
                  [this](double v) {
                    if (auto* text = m_Text.Get()) text->SetText(CounterText(v));
                  },
                  OnTextAnimationFinished);
}

// ---------------------------------------------------------------- fill

void CUIAnimations::ShowFill(float v) {
  if (auto* image = m_Image.Get()) image->SetFillAmount(v);
}

void CUIAnimations::Fill(float from, float to, float speed, EasingFunction easing) {
  if (!Assigned(static_cast<bool>(m_Image), "m_Image")) return;
  CTween::Animate(*this, FillRoutine, from, to, speed, easing, [this](float v) { ShowFill(v); },
                  OnFillAnimationFinished);
}

void CUIAnimations::FillImageFromToLinear(float from, float to, float speed) { Fill(from, to, speed, CTween::Linear); }

void CUIAnimations::FillImageElastic(float from, float to, float speed) {
  Fill(from, to, speed, Easing::ElasticOutSmall);
}

void CUIAnimations::FillImageInCubicSmall(float from, float to, float speed) { Fill(from, to, speed, InCubicSmall); }

void CUIAnimations::FillImageZeroOne() { FillImageElastic(0.0f, 1.0f, 1.5f); }

// Empties in about a third of a second, slowly at first: at t = 0.5 the fill is still about 0.71.
void CUIAnimations::FillImageOneZero() { FillImageInCubicSmall(1.0f, 0.0f, 3.0f); }

// ---------------------------------------------------------------- colour

void CUIAnimations::ColorFromToLinear(Rgba from, Rgba to, float speed) {
  if (!Assigned(static_cast<bool>(m_Image), "m_Image")) return;
  CTween::Animate(*this, ColorRoutine, from, to, speed, CTween::Linear,
                  [this](Rgba c) {
                    if (auto* image = m_Image.Get()) image->SetColor(c);
                  },
                  OnColorAnimationFinished);
}

void CUIAnimations::ColorCurrentToLinear(Rgba to, float speed) {
  // Checked here as well, because the image's colour is read before ColorFromToLinear makes its
  // own check.
  if (!Assigned(static_cast<bool>(m_Image), "m_Image")) return;
  // The colour is read before a running colour animation is stopped, so the new one continues from
  // what is on show.
  ColorFromToLinear(m_Image->Color(), to, speed);
}
