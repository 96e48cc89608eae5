/*
 * Combines the enabled groups from an object up to its root: alphas multiply, so 0.5 under 0.5
 * gives 0.25, and one false switch wins.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"

namespace platform::ui {

void CanvasGroup::SetAlpha(float a) { alpha_ = std::isfinite(a) ? std::clamp(a, 0.0f, 1.0f) : 1.0f; }

GroupState GroupStateOf(const SceneObject& object) {
  GroupState s;
  for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
    const CanvasGroup* g = o->GetComponent<CanvasGroup>();
    if (g == nullptr || !g->IsEnabled()) continue;
    s.alpha *= g->Alpha();
    s.interactable = s.interactable && g->Interactable();
    s.blocks_raycasts = s.blocks_raycasts && g->BlocksRaycasts();
    // Tested after the group's own values are merged, so this group still counts and only those
    // above are cut off.
    if (g->IgnoreParentGroups()) break;
  }
  return s;
}

}  // namespace platform::ui
