#pragma once
// Homing guidance: steers a launched rigid body towards a target at constant speed, turning its
// flight direction a little each frame (proportional steering, Kp x the heading error, within a
// turn-rate limit), and gives up when the summed heading error shows the target was missed: the
// body's gravity comes on and it falls. Nothing happens until the owner calls Init().
#include <glm/gtc/quaternion.hpp>

#include "foundation/CTickTock.h"
#include "foundation/Types.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"

class CHommingGuidance final : public platform::Component {
  DP_COMPONENT(CHommingGuidance)

  platform::Ref<platform::SceneObject> Target;
  float RotationRateDegPerSec = 100.0f;
  float RotationRateWhenCloseToTargetDegPerSec = 10.0f;  // once nearly aligned, while still far
  float MaxSpeed = 0.0f;                                 // units per second
  Vec3 LaunchDirection{0.0f};
  float MaxLauncElevationAngleDeg = 0.0f;  // declared; not read
  float TargetMissSumOfErrorLimit = 2000.0f;
  float Kp = 0.5f;
  bool ShouldUseUserAngularVel = false;
  Vec3 AngularVelOfObjectDegPerSec{0.0f};
  float RightDeflectionMeter = 0.0f;  // declared; not read
  float TimeToReachSec = 0.0f;
  float CurrRotationRateDeg = 0.0f;
  float SumOfErrorDeg = 0.0f;
  bool IsMissed = false;
  platform::Ref<platform::RigidBody> mRigidBody;
  bool GuidanceEnabled = true;
  float CurrRightDeflection = 0.0f;  // declared; not read
  CTickTock Timer;
  Vec3 Dir{0.0f};

  template <class V>
  void Visit(V& v) {
    v("Target", Target);
    v("RotationRateDegPerSec", RotationRateDegPerSec);
    v("RotationRateWhenCloseToTargetDegPerSec", RotationRateWhenCloseToTargetDegPerSec);
    v("MaxSpeed", MaxSpeed);
    v("LaunchDirection", LaunchDirection);
    v("MaxLauncElevationAngleDeg", MaxLauncElevationAngleDeg);
    v("TargetMissSumOfErrorLimit", TargetMissSumOfErrorLimit);
    v("Kp", Kp);
    v("ShouldUseUserAngularVel", ShouldUseUserAngularVel);
    v("AngularVelOfObjectDegPerSec", AngularVelOfObjectDegPerSec);
    v("RightDeflectionMeter", RightDeflectionMeter);
    v("GuidanceEnabled", GuidanceEnabled);
  }

  // Takes the body on this object, the launch direction and the turn rate, sets the spin when
  // asked for, and starts the timer. Steering begins with the next frame.
  void Init();
  bool GetIsMissed() const { return IsMissed; }
  // Init() has run: the body and the timer exist.
  bool IsInitialised() const { return Initialised; }

  void Update() override;

  // One frame of steering: turns Dir towards the target and gives the body its velocity.
  void Steer(float dt);

  // The heading error towards `to` and the axis to turn about: no turn when `to` lies along
  // `dir` (or is zero), a half turn about some axis square to `dir` when it lies straight behind.
  static float HeadingError(const Vec3& dir, const Vec3& to, Vec3& axis);

 private:
  bool Initialised = false;
};
