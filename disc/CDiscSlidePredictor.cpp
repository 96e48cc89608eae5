#include "disc/CDiscSlidePredictor.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace {

Vec3 Flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

CDiscSlidePredictor CDiscSlidePredictor::ForDisc(const platform::SceneObject& disc, const platform::SceneObject* ground) {
  CDiscSlidePredictor p;
  if (const auto* rb = disc.GetComponent<platform::RigidBody>()) p.DragPerSec = rb->Drag();
  float mu_disc = 0.3f, mu_ground = 0.3f;
  if (const auto* c = disc.GetComponent<platform::Collider>()) mu_disc = c->Material().friction;
  if (const platform::Collider* c = ground ? ground->GetComponent<platform::Collider>() : nullptr)
    mu_ground = c->Material().friction;
  float g = 9.81f;
  if (const platform::PhysicsWorld* physics = platform::PhysicsWorld::Current()) g = std::abs(physics->Gravity().y);
  p.FrictionDecelMeterPerSec2 = 0.5f * (mu_disc + mu_ground) * g;
  return p;
}

float CDiscSlidePredictor::StopTime(float speed) const {
  const float v = std::max(speed, 0.0f), a = FrictionDecelMeterPerSec2, d = DragPerSec;
  if (v == 0.0f) return 0.0f;
  if (!(a > 0.0f)) return INFINITY;  // drag alone never quite stops it
  if (!(d > 1e-6f)) return v / a;
  return std::log1p(d * v / a) / d;
}

float CDiscSlidePredictor::DistanceAfter(float speed, float seconds) const {
  const float v = std::max(speed, 0.0f), a = FrictionDecelMeterPerSec2, d = DragPerSec;
  const float t = std::clamp(seconds, 0.0f, StopTime(v));
  if (!(d > 1e-6f)) return v * t - 0.5f * a * t * t;
  // Integrate v(t): (v0 + a/d)(1 - e^(-d t)) / d - (a/d) t.
  return (v + a / d) * (-std::expm1(-d * t)) / d - (a / d) * t;
}

float CDiscSlidePredictor::SlideDistance(float speed) const {
  const float v = std::max(speed, 0.0f), a = FrictionDecelMeterPerSec2, d = DragPerSec;
  if (!(a > 0.0f)) return d > 1e-6f ? v / d : INFINITY;
  if (!(d > 1e-6f)) return v * v / (2.0f * a);
  return v / d - (a / (d * d)) * std::log(1.0f + d * v / a);
}

float CDiscSlidePredictor::SpeedForDistance(float distance, float min_speed, float max_speed) const {
  float lo = min_speed, hi = max_speed;
  if (SlideDistance(lo) >= distance) return lo;
  if (SlideDistance(hi) <= distance) return hi;
  // The slide grows with the speed: halve the range until it is a hair wide.
  for (int i = 0; i < 40; ++i) {
    const float mid = 0.5f * (lo + hi);
    (SlideDistance(mid) < distance ? lo : hi) = mid;
  }
  return 0.5f * (lo + hi);
}

Vec3 CDiscSlidePredictor::PredictPosition(Vec3 start, Vec3 launch_velocity, float seconds) const {
  const Vec3 v = Flat(launch_velocity);
  const float speed = glm::length(v);
  if (speed < 1e-6f) return start;
  return start + v / speed * DistanceAfter(speed, seconds);
}

Vec3 CDiscSlidePredictor::PredictStopPoint(Vec3 start, Vec3 launch_velocity) const {
  const Vec3 v = Flat(launch_velocity);
  const float speed = glm::length(v);
  if (speed < 1e-6f) return start;
  return start + v / speed * SlideDistance(speed);
}
