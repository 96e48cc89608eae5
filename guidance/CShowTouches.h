#pragma once
// Shows the pointer's presses, drags and releases with the grab and tap indicator, for screen
// captures, the autoplay and scripted demos: while the pointer is held the hand follows it as a
// fist (Grab() on every physics step), and where it goes up a tap plays (the finger and its ring).
#include "foundation/Types.h"
#include "guidance/CTouchGrabIndicator.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class CShowTouches final : public platform::Component {
  DP_COMPONENT(CShowTouches)
 public:
  // The indicator it drives: this one, else the one on its own object, else the last created.
  platform::Ref<CTouchGrabIndicator> Indicator;

  template <class V>
  void Visit(V& v) {
    v("Indicator", Indicator);
  }

  void FixedUpdate() override;
  void Update() override;

 private:
  CTouchGrabIndicator* Target();

  // A tap refused because the grab of the same physics step was still on: made in the next frame.
  bool PendingTap = false;
  Vec3 TapAt{0.0f};
};
