#include "ui/CGoalLabel.h"

#include <vector>

#include "app/CLevelManagerBase.h"
#include "app/CLevelObject.h"

namespace {
platform::SceneObject* FindTagged(platform::SceneObject& root, const std::string& tag) {
  if (root.CompareTag(tag)) return &root;
  for (platform::SceneObject* child : root.Children())
    if (platform::SceneObject* found = FindTagged(*child, tag)) return found;
  return nullptr;
}
}  // namespace

void CGoalLabel::Update() {
  CObjectGUI* follower = Follower.Get();
  CLevelManagerBase* levels = CLevelManagerBase::Instance.Get();
  if (follower == nullptr || levels == nullptr) return;
  const int index = levels->GetLevelInScene();
  CLevelObject* level = index >= 0 && index < static_cast<int>(levels->LevelObjects.size())
                            ? levels->LevelObjects[static_cast<size_t>(index)].Get()
                            : nullptr;
  // Searched once per level, not every frame.
  if (level != Level.Get()) {
    Level = level;
    TargetObject = level ? FindTagged(level->GetSceneObject(), Tag) : nullptr;
    follower->AttachObject = TargetObject;
  }
  platform::SceneObject* target = TargetObject.Get();
  platform::SceneObject& shown = follower->GetSceneObject();
  if (target && target->ActiveInHierarchy() && !shown.ActiveSelf()) shown.SetActive(true);
}
