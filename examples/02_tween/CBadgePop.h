#pragma once
// A badge that pops in with an overshooting curve, counts its number up, drops into place on an
// elastic curve of its own, flashes its colour, and does it all again after a pause.
//
// The scale, counter and colour channels are CUIAnimations' (a component of the framework on the
// same object); the drop is a plain CTween of a value this component owns.
#include "foundation/Types.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "ui/anim/CDelegate.h"
#include "ui/anim/CUIAnimations.h"

class CBadgePop : public platform::Component {
  DP_COMPONENT(CBadgePop)

  platform::Ref<CUIAnimations> Animations;
  int Score = 250;
  float PopRate = 1.6f;      // 1 / seconds of the pop
  float DropPix = 160.0f;    // how far above its place the badge starts its drop
  float PauseSec = 1.5f;     // between two rounds
  Rgba FlashColor{1.0f, 0.85f, 0.25f, 1.0f};

  template <class V>
  void Visit(V& v) {
    v("Animations", Animations);
    v("Score", Score);
    v("PopRate", PopRate);
    v("DropPix", DropPix);
    v("PauseSec", PauseSec);
    v("FlashColor", FlashColor);
  }

  void Start() override;
  // One round; registered as an operation, so Invoke can call it later by name.
  void Pop();

  int Rounds() const { return rounds_; }

 private:
  Vec3 rest_{0.0f};
  Rgba color_{1.0f};
  platform::RoutineHandle drop_;
  OnUIAnimationFinishedDelegate dropped_;
  int rounds_ = 0;
};
