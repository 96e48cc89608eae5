#pragma once
// A trigger across the lane: each time the ball rolls into it, it counts a goal and serves the ball
// again from the start a moment later.
#include "foundation/Types.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/physics/RigidBody.h"

class CGoalZone : public platform::Component {
  DP_COMPONENT(CGoalZone)

  platform::Ref<platform::RigidBody> Ball;
  Vec3 ServePosition{0.0f, 0.5f, 0.0f};
  Vec3 ServeVelocity{0.0f, 0.0f, 7.0f};  // m/s
  float ServeDelaySec = 0.5f;

  template <class V>
  void Visit(V& v) {
    v("Ball", Ball);
    v("ServePosition", ServePosition);
    v("ServeVelocity", ServeVelocity);
    v("ServeDelaySec", ServeDelaySec);
  }

  void Start() override { Serve(); }
  // The trigger's side of a pair: `other` is the collider that came in.
  void OnTriggerEnter(platform::Collider& other) override;
  // Puts the ball back at the start and rolls it again (an operation, for Invoke).
  void Serve();

  int Goals() const { return goals_; }

 private:
  int goals_ = 0;
};
