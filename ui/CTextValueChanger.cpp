#include "ui/CTextValueChanger.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

void CTextValueChanger::Update() {
  if (Finished || Timer.Tock() < LifeTimeSec) return;
  Finished = true;  // the removal takes effect at the frame's end
  LifeTimeNotifier.Invoke(GetSceneObject());
  if (DestroyObjectWhenFinished) {
    GetWorld().Destroy(GetSceneObject());
  } else {
    GetWorld().Destroy(*this);
  }
}
