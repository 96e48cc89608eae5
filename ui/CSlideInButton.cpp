#include "ui/CSlideInButton.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "ui/anim/Easing.h"

void CSlideInButton::Awake() {
  SlideInTransform = &platform::ui::EnsureRectTransform(GetSceneObject());
  platform::ui::RectTransform& rect = *SlideInTransform;
  rect.WorldCorners();  // brings the placement in line with the parents first
  InPosition = GetTransform().Position();
  Size = rect.Size();
  // The size is in canvas units, positions in screen pixels: under a canvas scaler a hidden
  // widget must move by its size on screen to be out of sight on every screen.
  const Vec3 scale = GetTransform().LossyScale();
  OutPosition = {InPosition.x + Size.x * scale.x * SlideVector.x, InPosition.y + Size.y * scale.y * SlideVector.y,
                 0.0f};
}

void CSlideInButton::Start() { GetTransform().SetPosition(OutPosition); }

void CSlideInButton::Update() {
  if (TestIn) {
    TestIn = false;
    SlideIn();
  }
  if (TestOut) {
    TestOut = false;
    SlideOut();
  }
}

void CSlideInButton::SlideIn() { Slide = StartRoutine(CrSlideIn()); }
void CSlideInButton::SlideOut() { Slide = StartRoutine(CrSlideOut()); }

platform::Routine CSlideInButton::CrSlideIn() {
  return CrSlide(EButtonState::Disabled, OutPosition, InPosition, 2.0f, Easing::ElasticOutSmall, EButtonState::Enabled);
}

platform::Routine CSlideInButton::CrSlideOut() {
  return CrSlide(EButtonState::Enabled, InPosition, OutPosition, 3.0f, Easing::InCubic, EButtonState::Disabled);
}

platform::Routine CSlideInButton::CrSlide(EButtonState from_state, Vec3 from, Vec3 to, float rate, EasingFunction ease,
                                          EButtonState end_state) {
  if (ButtonState != from_state) co_return;
  float t = 0.0f;
  for (;;) {
    t += rate * platform::Time::DeltaTime();
    if (t >= 1.0f) break;
    GetTransform().SetPosition(from + (to - from) * ease(t));
    co_await platform::NextFrame{};
  }
  GetTransform().SetPosition(to);
  ButtonState = end_state;
}
