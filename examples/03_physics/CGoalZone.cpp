#include "CGoalZone.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

void CGoalZone::OnTriggerEnter(platform::Collider& other) {
  platform::RigidBody* ball = Ball.Get();
  // Only the ball scores; anything else passing through is ignored.
  if (ball == nullptr || other.AttachedRigidBody() != ball) return;
  ++goals_;
  platform::Log::Info("goal: '" + other.GetSceneObject().GetName() + "' rolled in (" + std::to_string(goals_) + ")");
  Invoke("Serve", ServeDelaySec);
}

void CGoalZone::Serve() {
  platform::RigidBody* ball = Ball.Get();
  if (ball == nullptr) {
    platform::Log::Error("CGoalZone: Ball is not assigned!");
    return;
  }
  ball->GetTransform().SetPosition(ServePosition);
  ball->SetAngularVelocity(Vec3(0.0f));
  ball->SetVelocity(ServeVelocity);
}
