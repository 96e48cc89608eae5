#include "motion/CMotionController.h"

#include <algorithm>

#include "motion/CMotionLoop.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace MotionLoop {

namespace {
bool IsIdentity(const glm::quat& q) { return q.w == 1.0f && q.x == 0.0f && q.y == 0.0f && q.z == 0.0f; }
}  // namespace

void CMotionController::AddMotionLoop(CMotionLoop* motion_loop) {
  if (!motion_loop) return;
  if (std::find(MotionLoops.begin(), MotionLoops.end(), platform::Ref<CMotionLoop>(motion_loop)) == MotionLoops.end())
    MotionLoops.emplace_back(motion_loop);
}

void CMotionController::SetRigidbody(platform::RigidBody* object_rigidbody, CMotionLoop* caller) {
  ObjectRigidbody = object_rigidbody;
  AddMotionLoop(caller);
}

void CMotionController::SetTransform(platform::SceneObject* object_transform, CMotionLoop* caller) {
  ObjectTransform = object_transform;
  AddMotionLoop(caller);
}

platform::SceneObject* CMotionController::DrivenObject() const {
  if (platform::RigidBody* rb = ObjectRigidbody.Get()) return &rb->GetSceneObject();
  return ObjectTransform.Get();
}

void CMotionController::ResetConjugates() {
  PositionConjugate = Vec3(0.0f);
  ScaleConjugate = Vec3(0.0f);
  RotationConjugate = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  LocalRotationConjugate = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void CMotionController::BeginStepIfNew() {
  platform::RigidBody* rb = ObjectRigidbody.Get();
  if (!rb) return;
  const double now = platform::Time::NowPrecise();
  if (now == step_time_) return;
  step_time_ = now;
  ResetConjugates();
  step_base_position_ = rb->Position();
  step_base_rotation_ = rb->Rotation();
  step_base_scale_ = rb->GetTransform().LocalScale();
}

void CMotionController::IssueBodyMove() {
  platform::RigidBody* rb = ObjectRigidbody.Get();
  if (!rb) return;
  if (PositionConjugate != Vec3(0.0f)) rb->MovePosition(step_base_position_ + PositionConjugate);
  if (!IsIdentity(RotationConjugate) || !IsIdentity(LocalRotationConjugate))
    rb->MoveRotation(glm::normalize(RotationConjugate * step_base_rotation_ * LocalRotationConjugate));
  if (ScaleConjugate != Vec3(0.0f)) rb->GetTransform().SetLocalScale(step_base_scale_ + ScaleConjugate);
}

void CMotionController::MovePosition(Vec3 delta_position) {
  BeginStepIfNew();
  PositionConjugate += delta_position;
  IssueBodyMove();
}

void CMotionController::MoveRotation(glm::quat delta_rotation, bool local_space) {
  BeginStepIfNew();
  if (local_space) {
    LocalRotationConjugate = LocalRotationConjugate * delta_rotation;
  } else {
    RotationConjugate = RotationConjugate * delta_rotation;
  }
  IssueBodyMove();
}

void CMotionController::Scale(Vec3 delta_scale) {
  BeginStepIfNew();
  ScaleConjugate += delta_scale;
  IssueBodyMove();
}

void CMotionController::LateUpdate() {
  // Bodies move in their steps (above); this is the plain-transform path.
  if (ObjectRigidbody) return;
  platform::SceneObject* obj = ObjectTransform.Get();
  if (!obj) return;
  platform::Transform& t = obj->GetTransform();
  if (PositionConjugate != Vec3(0.0f)) t.SetPosition(t.Position() + PositionConjugate);
  if (!IsIdentity(RotationConjugate) || !IsIdentity(LocalRotationConjugate))
    t.SetRotation(RotationConjugate * t.Rotation() * LocalRotationConjugate);
  if (ScaleConjugate != Vec3(0.0f)) t.SetLocalScale(t.LocalScale() + ScaleConjugate);
  ResetConjugates();
}

bool CMotionController::ForecastWorldPose(float seconds_ahead, Vec3& position, glm::quat& rotation) const {
  platform::SceneObject* obj = DrivenObject();
  if (!obj) return false;
  Vec3 dp{0.0f};
  glm::quat world{1.0f, 0.0f, 0.0f, 0.0f}, local{1.0f, 0.0f, 0.0f, 0.0f};
  for (const auto& loop : MotionLoops)
    if (const CMotionLoop* l = loop.Get(); l && l->IsActiveAndEnabled()) l->ForecastDelta(seconds_ahead, dp, world, local);
  position = obj->GetTransform().Position() + dp;
  rotation = glm::normalize(world * obj->GetTransform().Rotation() * local);
  return true;
}

}  // namespace MotionLoop
