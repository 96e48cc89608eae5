#include "services/CThirdPersonCam.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"

void CThirdPersonCam::Start() {
  if (platform::SceneObject* o = GetWorld().FindWithTag("MainCamera")) {
    CamObject = o;
    Cam = o->GetComponent<platform::Camera>();
  }
  DeltaMovementRamp.SetRampRateAccel(CamDeltaMovementSpeed);
  DeltaMovementRamp.SetRampRateDecel(CamDeltaMovementSpeed);
  DeltaMovementRamp.Start(0.0f);
}

void CThirdPersonCam::LateUpdate() {
  platform::SceneObject* cam = CamObject.Get();
  if (!cam) return;
  const platform::Transform& own = GetTransform();
  const Vec3 o = own.Position();
  const Vec3 f = own.Forward(), u = own.Up(), r = own.Right();
  const Vec3& p = CamPositionReleativeToOwner;
  const Vec3 base = o + f * p.z + u * p.y + r * p.x;
  platform::Transform& ct = cam->GetTransform();
  ct.SetPosition(base + ct.Forward() * DeltaMovementRamp.Update());
  const Vec3& l = CamLookAtReleativeToOwner;
  ct.LookAt(base + f * l.z + u * l.y + r * l.x);
}
