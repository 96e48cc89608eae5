#pragma once
// Keeps the main camera at an offset from the object that carries it, in that object's axes,
// looking at a second offset, and slides the camera forwards or backwards along its own view
// direction with a ramp (the look-at point stays, so a slide moves towards or away from it). A
// scene uses it instead of the virtual-camera rig: with a live rig the rig drives the camera.
#include "foundation/CRampAccelDecel.h"
#include "foundation/Types.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

class CThirdPersonCam final : public platform::Component {
  DP_COMPONENT(CThirdPersonCam)

  Vec3 CamPositionReleativeToOwner{0.0f};  // x right, y up, z forward of the owner
  Vec3 CamLookAtReleativeToOwner{0.0f};    // added to the camera's base point
  float CamDeltaMovement = 0.0f;           // declared; not read
  float CamDeltaMovementSpeed = 20.0f;     // units per second
  float MaxNegativeDeltaMovementMeter = -5.0f;
  float MaxPositiveDeltaMovementMeter = 3.0f;
  platform::Ref<platform::Camera> Cam;

  template <class V>
  void Visit(V& v) {
    v("CamPositionReleativeToOwner", CamPositionReleativeToOwner);
    v("CamLookAtReleativeToOwner", CamLookAtReleativeToOwner);
    v("CamDeltaMovement", CamDeltaMovement);
    v("CamDeltaMovementSpeed", CamDeltaMovementSpeed);
    v("MaxNegativeDeltaMovementMeter", MaxNegativeDeltaMovementMeter);
    v("MaxPositiveDeltaMovementMeter", MaxPositiveDeltaMovementMeter);
  }

  void SetDeltaMovement(float val) { DeltaMovementRamp.SetTargetVal(val); }
  void StartPositiveDeltaMovement() { SetDeltaMovement(MaxPositiveDeltaMovementMeter); }
  void StartNegativeDeltaMovement() { SetDeltaMovement(MaxNegativeDeltaMovementMeter); }
  void SetMaxViewHeight(float h) { (void)h; }

  void Start() override;
  // Late in the frame, so the camera sits on the owner's pose of this frame.
  void LateUpdate() override;

 private:
  CRampAccelDecel DeltaMovementRamp;
  platform::Ref<platform::SceneObject> CamObject;
};
