#include "motion/CMotionLoop.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "foundation/CTime.h"
#include "motion/ForecastSteps.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace MotionLoop {

void CMotionLoop::Register(platform::SceneObject& driven) {
  CMotionController* c = driven.GetComponent<CMotionController>();
  if (!c) c = &driven.AddComponent<CMotionController>();
  Controller = c;
  const Vec3 ls = driven.GetTransform().LocalScale();
  InitialScale = ls;
  DifferenceScale = TargetScale * ls - ls;
}

void CMotionLoop::Start() {
  if (platform::RigidBody* rb = ObjectRigidbody.Get()) {
    Register(rb->GetSceneObject());
    Controller->SetRigidbody(rb, this);
  } else if (platform::SceneObject* t = ObjectTransform.Get()) {
    Register(*t);
    Controller->SetTransform(t, this);
  }
  PreviousPosition = Vec3(0.0f);
  PreviousRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  PreviousScale = Vec3(0.0f);
  ApplyWrapMode();
}

void CMotionLoop::ApplyWrapMode() {
  if (Curve.PostWrapMode() != MotionWrapMode) {
    Curve.SetPreWrapMode(MotionWrapMode);
    Curve.SetPostWrapMode(MotionWrapMode);
  }
}

void CMotionLoop::Update() {
  ApplyWrapMode();
  if (!ObjectRigidbody && ObjectTransform) SetMotion();
}

void CMotionLoop::FixedUpdate() {
  if (ObjectRigidbody) SetMotion();
}

float CMotionLoop::Sample(float time) const {
  const float v = Curve.Evaluate(LoopSpeed * (time + TimeOffset));
  if (RemapMin != 0.0f || RemapMax != 1.0f) return RemapMin + (RemapMax - RemapMin) * v;
  return v;
}

float CMotionLoop::EvaluateCurve() const {
  float m = Momentum;
  if (IsAdditive) m *= CTime::GetInstance().GetDeltaTime();
  return m * Sample(platform::Time::Now());
}

Vec3 CMotionLoop::WorldDirection() const {
  switch (Space) {
    case MotionSpace::CustomSpace:
      // Without its frame the target is read in world axes.
      if (platform::SceneObject* c = CustomSpaceTransform.Get()) return c->GetTransform().TransformDirection(TargetPosition);
      return TargetPosition;
    case MotionSpace::WorldSpace:
      return TargetPosition;
    case MotionSpace::LocalSpace:
      if (platform::RigidBody* rb = ObjectRigidbody.Get()) return rb->GetTransform().TransformDirection(TargetPosition);
      if (platform::SceneObject* t = ObjectTransform.Get()) return t->GetTransform().TransformDirection(TargetPosition);
      return TargetPosition;
  }
  return TargetPosition;
}

Vec3 CMotionLoop::EulerTarget() const {
  if (Space == MotionSpace::CustomSpace)
    if (platform::SceneObject* c = CustomSpaceTransform.Get()) return c->GetTransform().Rotation() * TargetRotation;
  return TargetRotation;
}

void CMotionLoop::SetMotion() {
  CMotionController* controller = Controller.Get();
  if (!controller) return;
  const float a = EvaluateCurve();
  const bool local = Space == MotionSpace::LocalSpace;
  if (TargetPosition != Vec3(0.0f)) {
    const Vec3 p = a * WorldDirection();
    controller->MovePosition(IsAdditive ? p : p - PreviousPosition);
    PreviousPosition = p;
  }
  if (TargetRotation != Vec3(0.0f)) {
    const glm::quat q = platform::QuatFromEuler(a * EulerTarget());
    if (IsAdditive) {
      controller->MoveRotation(q, local);
    } else {
      // A local delta multiplies on the right of the pose (pose x delta) and a world one on the
      // left, so the previous sample is taken off on the matching side: the pose reaches
      // start x q locally, or q x start in world axes.
      const glm::quat inv = glm::inverse(PreviousRotation);
      controller->MoveRotation(local ? inv * q : q * inv, local);
    }
    PreviousRotation = q;
  }
  if (DifferenceScale != Vec3(0.0f)) {
    const Vec3 s = a * DifferenceScale;
    controller->Scale(IsAdditive ? s : s - PreviousScale);
    PreviousScale = s;
  }
}

void CMotionLoop::ForecastDelta(float seconds_ahead, Vec3& position, glm::quat& world_rotation,
                                glm::quat& local_rotation) const {
  if (!Controller) return;
  const bool local = Space == MotionSpace::LocalSpace;
  const float now = platform::Time::Now();
  float a = 0.0f;
  if (IsAdditive) {
    // The motion still to come is the integral of the sample: summed in steps of the current
    // frame time, as the loop itself will add it up.
    const ForecastSteps steps = StepsAhead(seconds_ahead);
    for (int i = 1; i <= steps.count; ++i) a += Momentum * steps.dt * Sample(now + static_cast<float>(i) * steps.dt);
  } else {
    a = Momentum * Sample(now + seconds_ahead);
  }
  if (TargetPosition != Vec3(0.0f)) {
    const Vec3 p = a * WorldDirection();
    position += IsAdditive ? p : p - PreviousPosition;
  }
  if (TargetRotation != Vec3(0.0f)) {
    const glm::quat q = platform::QuatFromEuler(a * EulerTarget());
    const glm::quat inv = glm::inverse(PreviousRotation);
    const glm::quat d = IsAdditive ? q : (local ? inv * q : q * inv);
    if (local) {
      local_rotation = local_rotation * d;
    } else {
      world_rotation = world_rotation * d;
    }
  }
}

bool CMotionLoop::ForecastWorldPose(float seconds_ahead, Vec3& position, glm::quat& rotation) const {
  const CMotionController* c = Controller.Get();
  return c && c->ForecastWorldPose(seconds_ahead, position, rotation);
}

}  // namespace MotionLoop
