/*
 * Ages its object with a timer that Start sets going: each Update either blends the scale or, once
 * LifeTimeSec is reached, calls the notifier and then removes the object or just this component.
 */
#include "util/CLifeController.h"

#include <algorithm>

#include <glm/common.hpp>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "util/CObjectPoolingSystem.h"
#include "util/CSceneUtil.h"

void CLifeController::Start() { Timer.Tick(); }

void CLifeController::Update() {
  const float t = Timer.Tock();
  platform::SceneObject& obj = GetSceneObject();
  if (t >= LifeTimeSec) {
    LifeTimeNotifier.Invoke(obj);
    if (DestroyObjectWhenFinished) {
      if (UseObjectPoolingSystem) {
        CSceneUtil::Destroy(&obj, CObjectPoolingSystem::Instance);
      } else {
        CSceneUtil::Destroy(&obj);
      }
    } else {
      // The last blended frame may have stopped short of EndScale, so an object that lives on is
      // set to it exactly.
      if (ScaleTimeSec > 0.0f) obj.GetTransform().SetLocalScale(EndScale);
      GetWorld().Destroy(*this);
    }
    return;
  }
  if (ScaleTimeSec > 0.0f) {
    const float f = std::clamp(t / ScaleTimeSec, 0.0f, 1.0f);
    obj.GetTransform().SetLocalScale(glm::mix(StartScale, EndScale, f));
  }
}
