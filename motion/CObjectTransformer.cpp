/*
 * Places the object by elapsed time rather than by steps, then notifies and removes it or this
 * component.
 */
#include "motion/CObjectTransformer.h"

#include <algorithm>

#include <glm/common.hpp>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "util/CObjectPoolingSystem.h"
#include "util/CSceneUtil.h"

void CObjectTransformer::Start() { Timer = CTickTock(); }

void CObjectTransformer::Update() {
  const float t = Timer.Tock();
  platform::SceneObject& obj = GetSceneObject();
  if (t < TravelTimeSec) {
    obj.GetTransform().SetPosition(glm::mix(StartPoint, EndPoint, std::clamp(t / TravelTimeSec, 0.0f, 1.0f)));
    return;
  }
  // Called before the removal, so listeners receive the object while it still exists. A zero
  // TravelTimeSec arrives here without any division.
  LifeTimeNotifier.Invoke(obj);
  if (!DestroyObjectWhenFinished) {
    GetWorld().Destroy(*this);
  } else if (UseObjectPoolingSystem) {
    CSceneUtil::Destroy(&obj, CObjectPoolingSystem::Instance);
  } else {
    CSceneUtil::Destroy(&obj);
  }
}
