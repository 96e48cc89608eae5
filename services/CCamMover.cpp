#include "services/CCamMover.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "foundation/CMath.h"
#include "foundation/CTime.h"
#include "platform/core/Transform.h"

void CCamMover::Start() { Retune(); }

void CCamMover::Retune() {
  CurrAcc = AccelerationMeterPerSecSec;
  DistToDeccelarationMeter =
      AccelerationMeterPerSecSec > 0.0f ? CamSpeed * CamSpeed / AccelerationMeterPerSecSec * 0.5f : 0.0f;
}

void CCamMover::Update() {
  if (MoveCam) Step(CTime::GetInstance().GetDeltaTime());
}

void CCamMover::Step(float dt) {
  platform::SceneObject* cam = Cam.Get();
  if (!cam) return;
  platform::Transform& ct = cam->GetTransform();
  const Vec3 v = TargetPos - ct.Position();
  const float dist = glm::length(v);
  if (dist < 0.1f) {
    MoveCam = false;
  } else {
    const float a = AccelerationMeterPerSecSec;
    if (a > 0.0f) {
      CurrSpeed = CMath::LimitValLowerUpper(CurrSpeed + dt * CurrAcc, 0.0f, CamSpeed);
    } else {
      CurrSpeed = CamSpeed;
    }
    Dir = v / dist;
    ct.SetPosition(ct.Position() + Dir * std::min(CurrSpeed * dt, dist));
    // The distance it takes to stop from this speed, measured against the distance before the
    // move (so braking begins in time even in a long frame).
    const float braking = a > 0.0f ? CurrSpeed * CurrSpeed / a * 0.5f : 0.0f;
    CurrAcc = a > 0.0f && dist <= braking ? -a : a;
  }
  if (platform::SceneObject* p = Platform.Get()) {
    const Vec3 pp = p->GetTransform().Position();
    p->GetTransform().SetPosition(Vec3(pp.x, pp.y, ct.Position().z - Cam2PlatformDist));
  }
}
