#include "ui/CMenuBackdrop.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void CMenuBackdrop::Follow() {
  platform::SceneObject* stage = Stage.Get();
  platform::SceneObject* menu = MenuPanel.Get();
  if (!stage) return;
  bool show = menu && menu->ActiveInHierarchy();
  if (stage->ActiveSelf() != show) stage->SetActive(show);
}

void CMenuCameraDrift::Start() {
  origin_ = GetTransform().LocalPosition();
  time_ = 0.0f;
  Place();
}

void CMenuCameraDrift::Update() {
  time_ += platform::Time::DeltaTime();
  Place();
}

void CMenuCameraDrift::Place() {
  const float period = PeriodSec > 0.1f ? PeriodSec : 0.1f;
  const float phase = glm::two_pi<float>() * time_ / period;
  // Eased both ways: out along the path and back, slowest at the ends.
  const float along = 0.5f - 0.5f * std::cos(phase);
  const float side = std::sin(phase);
  platform::Transform& t = GetTransform();
  t.SetLocalPosition(origin_ + Travel * along + Vec3(Sway * side, 0.0f, 0.0f));
  t.SetLocalEulerAngles({0.0f, TurnDeg * side, 0.0f});
}
