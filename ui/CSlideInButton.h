#pragma once
// A widget that slides in from the side with an elastic settle and slides out again. It rests at
// its authored place when shown and one widget size away along SlideVector when hidden (to the
// right by default), and starts hidden. Sliding in takes about half a second and overshoots by up
// to 17 %; sliding out about a third of a second, accelerating. A slide asked for in the wrong
// state does nothing.
#include "foundation/Types.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/RectTransform.h"
#include "ui/EButtonState.h"
#include "ui/anim/Easing.h"

class CSlideInButton : public platform::Component {
  DP_COMPONENT(CSlideInButton)

  // Set to slide in or out from the next frame (to try it out).
  bool TestIn = false;
  bool TestOut = false;

  template <class V>
  void Visit(V& v) {
    v("SlideVector", SlideVector);
    v("TestIn", TestIn);
    v("TestOut", TestOut);
  }

  void Awake() override;
  void Start() override;
  void Update() override;

  void SlideIn();
  void SlideOut();

  EButtonState GetButtonState() const { return ButtonState; }
  // A slide started last is still moving the widget.
  bool IsSliding() const { return IsRoutineRunning(Slide); }
  Vec3 GetInPosition() const { return InPosition; }
  Vec3 GetOutPosition() const { return OutPosition; }
  Vec2 GetSize() const { return Size; }

 private:
  platform::Routine CrSlideIn();
  platform::Routine CrSlideOut();
  // From `from` to `to` with t growing by `rate` a second, eased; only from `from_state`.
  platform::Routine CrSlide(EButtonState from_state, Vec3 from, Vec3 to, float rate, EasingFunction ease,
                            EButtonState end_state);

  platform::Ref<platform::ui::RectTransform> SlideInTransform;
  Vec3 InPosition{0.0f};
  Vec3 OutPosition{0.0f};
  Vec2 SlideVector{1.0f, 0.0f};  // where the hidden place lies, in widget sizes
  Vec2 Size{0.0f};
  EButtonState ButtonState = EButtonState::Disabled;
  platform::RoutineHandle Slide;
};
