#include "util/CCoroutineWrapper.h"

#include <stdexcept>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

CCoroutineWrapper& CCoroutineWrapper::GetNewWrapper() {
  platform::World* world = platform::World::Current();
  if (world == nullptr) throw std::logic_error("CCoroutineWrapper::GetNewWrapper: there is no world to make a carrier in");
  return GetNewWrapper(*world);
}

CCoroutineWrapper& CCoroutineWrapper::GetNewWrapper(platform::World& world) {
  // There is no editor object list to hide it from: a plain object of the scene serves.
  return world.CreateObject("CoroutineWrapper").AddComponent<CCoroutineWrapper>();
}

void CCoroutineWrapper::Dispose() {
  StopAllRoutines();
  GetWorld().Destroy(GetSceneObject());
}
