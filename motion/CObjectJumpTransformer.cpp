/*
 * Adds a random arc in front of the base class's flight, both timed by the inherited Timer, which
 * is restarted between them.
 */
#include "motion/CObjectJumpTransformer.h"

#include <cmath>

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"

void CObjectJumpTransformer::Start() {
  CObjectTransformer::Start();
  const Vec2 c = platform::Random::InsideUnitCircle() * Radius;
  JumpPoint = StartPoint + Vec3(c.x, c.y * Ratio, 0.0f);
  JumpHeight = Vec3(0.0f, platform::Random::Range(JumpHeightMin, JumpHeightMax), 0.0f);
}

void CObjectJumpTransformer::Update() {
  if (JumpFinished) {
    CObjectTransformer::Update();
    return;
  }
  const float t = Timer.Tock();
  const float u = t / JumpDurationSec;
  if (t <= JumpDurationSec) {
    // The sine lifts the straight path: full JumpHeight at u = 0.5, none at either end.
    GetTransform().SetPosition(JumpHeight * std::sin(glm::pi<float>() * u) + glm::mix(StartPoint, JumpPoint, u));
    return;
  }
  // The flight starts from where the hop landed; nothing moves in this frame.
  Timer.Tick();
  JumpFinished = true;
  // The base Update interpolates from StartPoint, so without this the object would jump back.
  StartPoint = JumpPoint;
}
