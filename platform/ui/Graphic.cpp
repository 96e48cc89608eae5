/*
 * Keeps a graphic's RectTransform reference and computes its tint fade from the clock on demand,
 * with no per-frame update.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>

#include <glm/common.hpp>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

void Graphic::Awake() { EnsureRectTransform(GetSceneObject()); }

RectTransform& Graphic::GetRectTransform() const {
  if (RectTransform* rt = rect_.Get()) return *rt;
  RectTransform& rt = EnsureRectTransform(GetSceneObject());
  rect_ = &rt;
  return rt;
}

void Graphic::SetTint(Rgba target, float fade_seconds) {
  if (target == tint_to_) return;
  // Sampled before the fade fields change, so a new target set midway continues from the current
  // colour: halfway from white to black, it starts at 0.5 grey.
  tint_from_ = CurrentTint();
  tint_to_ = target;
  tint_start_ = Time::RealtimeSinceStartup();
  tint_duration_ = std::max(fade_seconds, 0.0f);
}

Rgba Graphic::CurrentTint() const {
  if (tint_duration_ <= 0.0f) return tint_to_;
  float t = (Time::RealtimeSinceStartup() - tint_start_) / tint_duration_;
  if (t >= 1.0f) return tint_to_;
  return glm::mix(tint_from_, tint_to_, std::max(t, 0.0f));
}

}  // namespace platform::ui
