/*
 * Collapses the widget, then drives its width along an elastic curve back to the saved size. The
 * rectangle is checked again after each wait, since it may vanish in between.
 */
#include "ui/anim/CUIAnimatedFadeIn.h"

#include "foundation/CTime.h"
#include "foundation/Types.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "ui/anim/Easing.h"

void CUIAnimatedFadeIn::Animate(float delay) {
  if (GetSceneObject().GetComponent<platform::ui::RectTransform>() == nullptr) {
    platform::Log::DiagError("CUIAnimatedFadeIn on '" + GetSceneObject().Path() + "': no RectTransform to unfold");
    return;
  }
  StartRoutine(CrUnfold(delay));
}

platform::Routine CUIAnimatedFadeIn::CrUnfold(float delay) {
  // Held by reference, so a rectangle removed meanwhile is not written to.
  platform::Ref<platform::ui::RectTransform> rect = GetSceneObject().GetComponent<platform::ui::RectTransform>();
  // Read before the collapse, because this is the size to return to.
  const Vec2 size = rect->SizeDelta();
  co_await platform::NextFrame{};
  if (!rect) co_return;
  rect->SetSizeDelta({0.0f, 0.0f});
  co_await platform::WaitSeconds{delay};
  float t = 0.0f;
  do {
    t += CTime::GetInstance().GetDeltaTime() * 3.0f;
    if (!rect) co_return;
    rect->SetSizeDelta({size.x * Easing::ElasticOutBig(t), size.y});
    co_await platform::NextFrame{};
  } while (t < 1.0f);
  // With 0.1 s frames t ends at 1.2, where the curve gives about 2.07 times the width, so the
  // exact size is set last.
  if (rect) rect->SetSizeDelta(size);
}
