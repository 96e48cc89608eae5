#pragma once
// Unfolds its widget's width with an elastic overshoot after a delay (rows of a result list):
// one frame after Animate the widget collapses to nothing, `delay` seconds later it grows back to
// its width in about a third of a second, overshooting on the way.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

class CUIAnimatedFadeIn final : public platform::Component {
  DP_COMPONENT(CUIAnimatedFadeIn)
 public:
  // Needs a rectangle transform on its own object; without one it reports that and does nothing.
  void Animate(float delay);

 private:
  platform::Routine CrUnfold(float delay);
};
