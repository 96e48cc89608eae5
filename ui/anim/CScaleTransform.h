#pragma once
// A timed scale tween of its own scene object, eased with OutInCubic, with a completion callback.
#include <memory>

#include "foundation/Types.h"
#include "platform/core/Component.h"
#include "ui/anim/CTransformHelpersCallbacks.h"

class CScaleTransform final : public platform::Component {
  DP_COMPONENT(CScaleTransform)
 public:
  // May be empty; read when a tween ends.
  std::shared_ptr<CTransformHelpersCallbacks> TransformHelpersCallbacks;

  // Starts a tween of the local scale from `from` to `to` over `duration_sec`. A second call
  // starts a second tween beside the first; nothing is cancelled.
  void Scale(Vec3 from, Vec3 to, float duration_sec);

 private:
  platform::Routine CrScale(Vec3 from, Vec3 to, float duration_sec);
};
