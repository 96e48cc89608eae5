#pragma once
// Drives a camera object to a target point with a trapezoidal speed profile (accelerate, cruise,
// brake) and can drag a platform object along so that it stays Cam2PlatformDist behind the camera
// on the z axis. Scenes (or another component) set TargetPos and MoveCam; MoveCam clears on
// arrival, within 0.1 of the target.
//
// Braking starts when the camera is within the braking distance of its current speed (not of the
// cruising speed, which a near target never lets it reach), and no frame steps past the target,
// so every target is reached. With no acceleration the camera moves at CamSpeed throughout.
#include "foundation/Types.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

class CCamMover final : public platform::Component {
  DP_COMPONENT(CCamMover)

  float CamSpeed = 0.0f;  // m/s, the upper limit of the speed
  Vec3 TargetPos{0.0f};
  platform::Ref<platform::SceneObject> Cam;
  platform::Ref<platform::SceneObject> Platform;
  float Cam2PlatformDist = 0.0f;
  Vec3 Dir{0.0f};  // the last unit direction of travel
  bool MoveCam = false;
  float AccelerationMeterPerSecSec = 0.0f;

  template <class V>
  void Visit(V& v) {
    v("CamSpeed", CamSpeed);
    v("TargetPos", TargetPos);
    v("Cam", Cam);
    v("Platform", Platform);
    v("Cam2PlatformDist", Cam2PlatformDist);
    v("MoveCam", MoveCam);
    v("AccelerationMeterPerSecSec", AccelerationMeterPerSecSec);
  }

  void Reset() { MoveCam = false; }
  void Start() override;
  void Update() override;

  // One frame of the move, `dt` seconds.
  void Step(float dt);

  float GetCurrSpeed() const { return CurrSpeed; }
  float GetCurrAcc() const { return CurrAcc; }
  float GetDistToDeccelarationMeter() const { return DistToDeccelarationMeter; }
  // Re-reads the speed and acceleration (after a change by code once started).
  void Retune();

 private:
  float CurrSpeed = 0.0f;
  float CurrAcc = 0.0f;
  float DistToDeccelarationMeter = 0.0f;
};
