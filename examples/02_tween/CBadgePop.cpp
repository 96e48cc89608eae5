#include "CBadgePop.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "ui/anim/CTween.h"
#include "ui/anim/Easing.h"

void CBadgePop::Start() {
  rest_ = GetTransform().LocalPosition();
  if (platform::ui::Image* image = GetSceneObject().GetComponent<platform::ui::Image>()) color_ = image->Color();
  CUIAnimations* anim = Animations.Get();
  if (!anim) {
    platform::Log::Error("CBadgePop: Animations is not assigned!");
    return;
  }
  // Each channel's finished list runs the next step; the lists stay set for every round.
  anim->SetOnScaleAnimationFinished([this] {
    platform::Log::Info("badge: popped in");
    Animations->AnimateCounterText(0, Score);
  });
  anim->SetOnTextAnimationFinished([this] {
    platform::Log::Info("badge: counted to " + std::to_string(Score));
    Animations->ColorFromToLinear(FlashColor, color_, 2.0f);
  });
  anim->SetOnColorAnimationFinished([this] {
    platform::Log::Info("badge: round " + std::to_string(rounds_) + " done");
    Invoke("Pop", PauseSec);
  });
  dropped_.Set([] { platform::Log::Info("badge: landed"); });
  Pop();
}

void CBadgePop::Pop() {
  ++rounds_;
  Animations->ScaleFromTo(0.0f, 1.0f, PopRate, Easing::BackOutCubic);
  // A tween of our own: from DropPix above the resting place down to it, on an elastic curve.
  CTween::Animate(*this, drop_, DropPix, 0.0f, PopRate * 0.8f, Easing::ElasticOutSmall,
                  [this](float above) { GetTransform().SetLocalPosition(rest_ + Vec3(0.0f, above, 0.0f)); },
                  dropped_);
}
