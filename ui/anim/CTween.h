#pragma once
// The common tween step of the interface animations, shared by every channel of CUIAnimations
// and usable by any component that tweens a value of its own.
//
// Starting an animation on a channel stops the channel's running routine (the widget stays where
// it was and no callback is called), then starts the new routine, whose first step runs inside
// the starting call. Each step adds the frame's elapsed game time times `rate` to the progress t
// and shows from + (to - from) * easing(t), unclamped; the step that finds t >= 1 shows `to`
// exactly and calls the finished list. So at least one intermediate value is shown, the last one
// may lie past `to`, and the end value and the callbacks come one frame after it.
#include <stdexcept>
#include <utility>

#include "foundation/CTime.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "ui/anim/CDelegate.h"
#include "ui/anim/Easing.h"

class CTween {
 public:
  CTween() = delete;

  // The routine of one animation. `show` receives each value; `finished` is read when the
  // animation ends, so callbacks set while it runs are called. T is float or a vector type.
  template <class T, class Show>
  static platform::Routine CrFromTo(T from, T to, float rate, EasingFunction easing, Show show,
                                    const OnUIAnimationFinishedDelegate& finished) {
    float t = 0.0f;
    do {
      t += CTime::GetInstance().GetDeltaTime() * rate;
      show(from + (to - from) * easing(t));
      co_await platform::NextFrame{};
    } while (t < 1.0f);
    show(to);
    finished.Invoke();
  }

  // Stops the channel's running routine, then starts `routine` on `owner` and remembers it.
  static void Restart(platform::Component& owner, platform::RoutineHandle& running, platform::Routine routine) {
    if (running) owner.StopRoutine(running);
    running = owner.StartRoutine(std::move(routine));
  }

  // A channel animation from `from` to `to`: Restart with CrFromTo. A missing curve is refused
  // before the running animation is touched.
  template <class T, class Show>
  static void Animate(platform::Component& owner, platform::RoutineHandle& running, T from, T to, float rate,
                      EasingFunction easing, Show show, const OnUIAnimationFinishedDelegate& finished) {
    if (easing == nullptr) throw std::invalid_argument("tween started without an easing curve");
    Restart(owner, running, CrFromTo(from, to, rate, easing, std::move(show), finished));
  }

  // The straight line, for the channels that take no curve.
  static float Linear(float t) { return t; }
};
