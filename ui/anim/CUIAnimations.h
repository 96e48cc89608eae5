#pragma once
// Animates one widget along five independent channels: scale (m_RectTransform), counter text
// (m_Text), image fill and image colour (m_Image, each with its own routine, so both can run at
// once) and group alpha (m_CanvasGroup). Each channel runs at most one animation: starting one
// stops the running one without its callback. Every animation follows the common tween step of
// CTween: first step inside the starting call, the end value and the channel's finished list one
// frame after the last intermediate value. The finished lists persist across animations until
// they are reset.
//
// A channel whose target is not assigned reports "<field> is not assigned!" on the diagnostics
// channel and does nothing else.
#include <cstdint>

#include "foundation/Types.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/anim/CDelegate.h"
#include "ui/anim/Easing.h"

class CUIAnimations final : public platform::Component {
  DP_COMPONENT(CUIAnimations)
 public:
  platform::Ref<platform::ui::RectTransform> m_RectTransform;
  platform::Ref<platform::ui::Text> m_Text;
  platform::Ref<platform::ui::Image> m_Image;
  platform::Ref<platform::ui::CanvasGroup> m_CanvasGroup;

  template <class V>
  void Visit(V& v) {
    v("m_RectTransform", m_RectTransform);
    v("m_Text", m_Text);
    v("m_Image", m_Image);
    v("m_CanvasGroup", m_CanvasGroup);
  }

  // Rate: how much the progress gains per second of game time (an animation lasts about
  // 1 / rate seconds). Values are from + (to - from) x curve(t), unclamped.
  void GroupAlphaFromToLinear(float from, float to, float speed);
  void ScaleFromTo(float from, float to, float speed, EasingFunction easing);
  void ScaleFromToLinear(float from, float to, float speed);
  void ScaleFromToElasticOut(float from, float to, float speed);
  // 1 -> scale in about 0.07 s, then back to 1 with an elastic overshoot in about 0.83 s.
  void ScaleDownUpElastic(float scale);
  void ScaleZeroOneElastic();
  // From the value the counter was last sent to; nothing when `to` is that value already.
  void AnimateCounterText(int to);
  // Counts from `from` to `to` in about 0.67 s, showing whole numbers.
  void AnimateCounterText(int from, int to);
  void FillImageFromToLinear(float from, float to, float speed);
  void FillImageElastic(float from, float to, float speed);
  void FillImageInCubicSmall(float from, float to, float speed);
  void FillImageZeroOne();
  void FillImageOneZero();
  void ColorFromToLinear(Rgba from, Rgba to, float speed);
  // From the image's colour at the moment of the call.
  void ColorCurrentToLinear(Rgba to, float speed);

  void SetOnScaleAnimationFinished(OnUIAnimationFinishedDelegate callback) { OnScaleAnimationFinished.Set(callback); }
  void AddOnScaleAnimationFinished(OnUIAnimationFinishedDelegate callback) { OnScaleAnimationFinished.Add(callback); }
  void ResetOnScaleAnimationFinished() { OnScaleAnimationFinished.Reset(); }
  void SetOnTextAnimationFinished(OnUIAnimationFinishedDelegate callback) { OnTextAnimationFinished.Set(callback); }
  void AddOnTextAnimationFinished(OnUIAnimationFinishedDelegate callback) { OnTextAnimationFinished.Add(callback); }
  void ResetOnTextAnimationFinished() { OnTextAnimationFinished.Reset(); }
  void SetOnFillAnimationFinished(OnUIAnimationFinishedDelegate callback) { OnFillAnimationFinished.Set(callback); }
  void AddOnFillAnimationFinished(OnUIAnimationFinishedDelegate callback) { OnFillAnimationFinished.Add(callback); }
  void ResetOnFillAnimationFinished() { OnFillAnimationFinished.Reset(); }
  void SetOnColorAnimationFinished(OnUIAnimationFinishedDelegate callback) { OnColorAnimationFinished.Set(callback); }
  void AddOnColorAnimationFinished(OnUIAnimationFinishedDelegate callback) { OnColorAnimationFinished.Add(callback); }
  void ResetOnColorAnimationFinished() { OnColorAnimationFinished.Reset(); }
  void SetOnGroupAlphaAnimationFinished(OnUIAnimationFinishedDelegate callback) {
    OnGroupAlphaAnimationFinished.Set(callback);
  }
  void AddOnGroupAlphaAnimationFinished(OnUIAnimationFinishedDelegate callback) {
    OnGroupAlphaAnimationFinished.Add(callback);
  }
  void ResetOnGroupAlphaAnimationFinished() { OnGroupAlphaAnimationFinished.Reset(); }

  // The value the counter was last sent to by AnimateCounterText(to).
  int32_t GetCounterTextVal() const { return CounterTextVal; }

 private:
  void Scale(float from, float to, float speed, EasingFunction easing);
  void Fill(float from, float to, float speed, EasingFunction easing);
  void ShowScale(float v);
  void ShowFill(float v);
  // Reports the missing target; true when it is there.
  bool Assigned(bool present, const char* field) const;
  platform::Routine CrScaleDownUpElastic(float scale);

  platform::RoutineHandle ScaleRoutine;
  OnUIAnimationFinishedDelegate OnScaleAnimationFinished;
  platform::RoutineHandle CounterRoutine;
  int32_t CounterTextVal = 0;
  OnUIAnimationFinishedDelegate OnTextAnimationFinished;
  platform::RoutineHandle FillRoutine;
  platform::RoutineHandle ColorRoutine;
  OnUIAnimationFinishedDelegate OnFillAnimationFinished;
  OnUIAnimationFinishedDelegate OnColorAnimationFinished;
  platform::RoutineHandle GroupAlphaRoutine;
  OnUIAnimationFinishedDelegate OnGroupAlphaAnimationFinished;
};
