#include "guidance/CHandIndicator.h"

#include <glm/geometric.hpp>

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

void CHandIndicator::Awake() {
  HandParticle = GetSceneObject().GetComponent<platform::ParticleSystem>();
  Resize();
}

void CHandIndicator::Update() { Resize(); }

void CHandIndicator::Resize() {
  platform::ParticleSystem* ps = HandParticle.Get();
  const platform::Camera* cam = platform::Camera::Main();
  if (ps == nullptr || cam == nullptr) return;
  const float distance = glm::distance(GetTransform().Position(), cam->GetTransform().Position());
  ps->SetStartSize(SizePerMeter * distance);
}
