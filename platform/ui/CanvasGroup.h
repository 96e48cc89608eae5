#pragma once
// Alpha and input switches for a whole widget subtree: every graphic below is drawn with its
// alpha multiplied by the groups above it; Interactable false makes every selectable below
// non-interactable; BlocksRaycasts false lets presses pass through the subtree's graphics to what
// lies beneath. IgnoreParentGroups starts the product afresh at this group.
#include "platform/ui/UiElement.h"

namespace platform::ui {

class CanvasGroup final : public UiElement {
  DP_COMPONENT(CanvasGroup)

  template <class V>
  void Visit(V& v) {
    v("Alpha", alpha_);
    v("Interactable", interactable_);
    v("BlocksRaycasts", blocks_raycasts_);
    v("IgnoreParentGroups", ignore_parent_groups_);
  }
  uint32_t UiRoles() const override { return kRoleGroup; }

  float Alpha() const { return alpha_; }
  // Clamped to 0..1.
  void SetAlpha(float a);
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  bool BlocksRaycasts() const { return blocks_raycasts_; }
  void SetBlocksRaycasts(bool on) { blocks_raycasts_ = on; }
  bool IgnoreParentGroups() const { return ignore_parent_groups_; }
  void SetIgnoreParentGroups(bool on) { ignore_parent_groups_ = on; }

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocks_raycasts_ = true;
  bool ignore_parent_groups_ = false;
};

// What the canvas groups above an object (and on it) add up to.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocks_raycasts = true;
};
// Walks the object's ancestors (itself included) through their enabled groups.
GroupState GroupStateOf(const SceneObject& object);

}  // namespace platform::ui
