#include "ui/anim/CScaleTransform.h"

#include "foundation/CTickTock.h"
#include "platform/core/Transform.h"
#include "ui/anim/Easing.h"

void CScaleTransform::Scale(Vec3 from, Vec3 to, float duration_sec) { StartRoutine(CrScale(from, to, duration_sec)); }

platform::Routine CScaleTransform::CrScale(Vec3 from, Vec3 to, float duration_sec) {
  CTickTock timer;
  platform::Transform& tr = GetTransform();
  for (;;) {
    const float p = timer.Tock() / duration_sec;
    // Written as "not within" so that a zero duration (0 / 0) ends at once instead of scaling
    // to not-a-number.
    if (!(p <= 1.0f)) break;
    tr.SetLocalScale(from + (to - from) * Easing::OutInCubic(p));
    co_await platform::NextFrame{};
  }
  tr.SetLocalScale(to);
  // Held here, so a callback may drop the component's callbacks object while it runs.
  if (std::shared_ptr<CTransformHelpersCallbacks> callbacks = TransformHelpersCallbacks)
    callbacks->OnCompleteCallBack.Invoke();
}
