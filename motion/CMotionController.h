#pragma once
// Sums what every motion loop on one object asks for in a frame (or a physics step) and applies
// it once, so loops that bob, sway and pulse the same object add up instead of overwriting each
// other. A plain transform is moved late in the frame, after every loop's per-frame call; a rigid
// body is moved through the physics engine's kinematic move in the step the loops ran in.
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "foundation/Types.h"
#include "motion/IMotionForecast.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"

namespace MotionLoop {

class CMotionLoop;

class CMotionController final : public platform::Component, public IMotionForecast {
  DP_COMPONENT(CMotionController)

  platform::Ref<platform::RigidBody> ObjectRigidbody;
  platform::Ref<platform::SceneObject> ObjectTransform;
  Vec3 PositionConjugate{0.0f};
  glm::quat RotationConjugate{1.0f, 0.0f, 0.0f, 0.0f};       // world-space deltas, applied on the left
  glm::quat LocalRotationConjugate{1.0f, 0.0f, 0.0f, 0.0f};  // local-space deltas, applied on the right
  Vec3 ScaleConjugate{0.0f};
  std::vector<platform::Ref<CMotionLoop>> MotionLoops;

  template <class V>
  void Visit(V&) {}  // everything here is set by the loops at run time

  void AddMotionLoop(CMotionLoop* motion_loop);
  void SetRigidbody(platform::RigidBody* object_rigidbody, CMotionLoop* caller);
  void SetTransform(platform::SceneObject* object_transform, CMotionLoop* caller);

  void MovePosition(Vec3 delta_position);
  void MoveRotation(glm::quat delta_rotation, bool local_space);
  void Scale(Vec3 delta_scale);

  void LateUpdate() override;

  // Where the driven object will be: its pose now with every registered loop's motion over the
  // next `seconds_ahead` added. False without a driven object.
  bool ForecastWorldPose(float seconds_ahead, Vec3& position, glm::quat& rotation) const override;

  // The object moved: the rigid body's, else the transform's.
  platform::SceneObject* DrivenObject() const;

 private:
  void ResetConjugates();
  // Rigid-body path: the sums of the step so far, re-issued as the body's move after every delta,
  // so the order in which loops and this controller are called within a step does not matter.
  void BeginStepIfNew();
  void IssueBodyMove();

  double step_time_ = -1.0;
  Vec3 step_base_position_{0.0f};
  glm::quat step_base_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 step_base_scale_{1.0f};
};

}  // namespace MotionLoop
