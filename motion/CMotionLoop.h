#pragma once
// A motion loop: samples a curve of time and applies the sample to a target offset of position,
// rotation and scale, so an object bobs, sways, spins or pulses for ever. Non-additive loops
// oscillate about the start pose (each frame moves by the change of the sample); additive loops
// integrate Momentum x frame time x sample and so drift or spin on. The loop hands its deltas to
// the CMotionController on the driven object, which sums the deltas of every loop there.
//
// A loop with a rigid body drives the body in physics steps (through its kinematic move); one with
// only a transform drives it once per frame. Euler angles follow the engine's convention (Z, then
// X, then Y, in degrees).
#include <glm/gtc/quaternion.hpp>

#include "foundation/Types.h"
#include "motion/CMotionController.h"
#include "motion/IMotionForecast.h"
#include "motion/MotionSpace.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Curve.h"

namespace MotionLoop {

class CMotionLoop final : public platform::Component, public IMotionForecast {
  DP_COMPONENT(CMotionLoop)

  platform::Ref<CMotionController> Controller;
  platform::Ref<platform::SceneObject> ObjectTransform;
  platform::Ref<platform::RigidBody> ObjectRigidbody;  // wins over ObjectTransform
  platform::Curve Curve{{{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}}};
  float RemapMin = 0.0f;
  float RemapMax = 1.0f;
  platform::WrapMode MotionWrapMode = platform::WrapMode::Loop;
  bool IsAdditive = false;
  float Momentum = 1.0f;
  float LoopSpeed = 1.0f;
  float TimeOffset = 0.0f;  // seconds
  Vec3 TargetPosition{0.0f};
  Vec3 TargetRotation{0.0f};  // Euler degrees at curve value 1
  Vec3 TargetScale{1.0f};
  Vec3 DifferenceScale{0.0f};
  MotionSpace Space = MotionSpace::LocalSpace;
  platform::Ref<platform::SceneObject> CustomSpaceTransform;
  Vec3 PreviousPosition{0.0f};
  glm::quat PreviousRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 PreviousScale{0.0f};
  Vec3 InitialScale{1.0f};
  bool PreviewAnimation = false;  // an editor switch; not read at run time

  template <class V>
  void Visit(V& v) {
    v("ObjectTransform", ObjectTransform);
    v("ObjectRigidbody", ObjectRigidbody);
    v("Curve", Curve);
    v("RemapMin", RemapMin);
    v("RemapMax", RemapMax);
    v("MotionWrapMode", MotionWrapMode);
    v("IsAdditive", IsAdditive);
    v("Momentum", Momentum);
    v("LoopSpeed", LoopSpeed);
    v("TimeOffset", TimeOffset);
    v("TargetPosition", TargetPosition);
    v("TargetRotation", TargetRotation);
    v("TargetScale", TargetScale);
    v("Space", Space);
    v("CustomSpaceTransform", CustomSpaceTransform);
    v("PreviewAnimation", PreviewAnimation);
  }

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  // The curve's sample now, remapped and scaled by Momentum (and by the frame time when additive).
  float EvaluateCurve() const;
  // Hands this frame's (or step's) deltas to the controller. Without a driven object there is no
  // controller, and nothing happens.
  void SetMotion();

  // The driven object's pose `seconds_ahead` from now, with every loop on it (the controller's
  // answer). False before the loop has started or without a driven object.
  bool ForecastWorldPose(float seconds_ahead, Vec3& position, glm::quat& rotation) const override;
  // This loop's own motion over the next `seconds_ahead`, added to the running sums.
  void ForecastDelta(float seconds_ahead, Vec3& position, glm::quat& world_rotation, glm::quat& local_rotation) const;

 private:
  // Both ends of the curve take MotionWrapMode (checked every frame, as the mode may change).
  void ApplyWrapMode();
  void Register(platform::SceneObject& driven);
  float Sample(float time) const;
  Vec3 WorldDirection() const;
  Vec3 EulerTarget() const;
};

}  // namespace MotionLoop
