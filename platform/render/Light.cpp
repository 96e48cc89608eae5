#include "platform/render/Light.h"

#include <glm/geometric.hpp>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace platform {

Light::~Light() { LiveSet<Light>::Remove(this); }
void Light::OnEnable() { LiveSet<Light>::Add(this); }
void Light::OnDisable() { LiveSet<Light>::Remove(this); }

Light* Light::Sun(const World& world) {
  Light* best = nullptr;
  for (Light* l : LiveSet<Light>::Items())
    if (&l->GetWorld() == &world && (!best || l->live_slot_.serial < best->live_slot_.serial)) best = l;
  return best;
}

SunState CurrentSun(const World& world) {
  SunState s;
  if (Light* l = Light::Sun(world)) {
    s.direction = l->GetTransform().Forward();
    s.color = glm::vec3(l->Color) * l->Intensity;
    s.shadows = l->Shadows;
    s.shadow_strength = l->ShadowStrength;
    s.shadow_distance = l->ShadowDistance;
  } else {
    // High and a little to the side, shining forward: soft shadows fall towards the viewer's
    // right and slightly back, where they read best.
    s.direction = glm::normalize(glm::vec3(-0.35f, -1.0f, 0.45f));
    s.color = glm::vec3(1.0f, 0.97f, 0.92f) * 0.8f;
  }
  return s;
}

}  // namespace platform
