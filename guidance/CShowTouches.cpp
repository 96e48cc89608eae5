#include "guidance/CShowTouches.h"

#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"

CTouchGrabIndicator* CShowTouches::Target() {
  if (!Indicator) Indicator = GetSceneObject().GetComponent<CTouchGrabIndicator>();
  if (!Indicator) Indicator = CTouchGrabIndicator::Instance;
  return Indicator.Get();
}

void CShowTouches::FixedUpdate() {
  if (!platform::Input::PointerHeld()) return;
  if (CTouchGrabIndicator* indicator = Target()) indicator->Grab();
}

void CShowTouches::Update() {
  CTouchGrabIndicator* indicator = Target();
  if (indicator == nullptr) return;
  if (platform::Input::PointerUp()) {
    PendingTap = true;
    TapAt = platform::Input::PointerPosition();
  }
  if (!PendingTap || platform::Input::PointerHeld()) return;
  indicator->Tap(TapAt);
  PendingTap = !indicator->Tapping();
}
