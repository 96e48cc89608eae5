#pragma once
// The sun: one directional light shining along its object's +z axis. The first enabled light
// (in enable order) lights the scene; with none, a default sun from above and behind the camera's
// usual view lights it, so a bare scene still reads well.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/render/LiveSet.h"

namespace platform {

class World;

enum class ShadowMode { None = 0, Hard = 1, Soft = 2 };

class Light final : public Component {
  DP_COMPONENT(Light)

  ~Light() override;

  // The light of the world, or nullptr.
  static Light* Sun(const World& world);

  glm::vec4 Color{1.0f, 0.97f, 0.92f, 1.0f};
  float Intensity = 0.8f;
  ShadowMode Shadows = ShadowMode::Soft;
  float ShadowStrength = 0.55f;  // 0: no darkening, 1: only ambient light in shadow
  float ShadowDistance = 30.0f;  // metres from the camera that shadows reach

  template <class V>
  void Visit(V& v) {
    v("Color", Color);
    v("Intensity", Intensity);
    v("Shadows", Shadows);
    v("ShadowStrength", ShadowStrength);
    v("ShadowDistance", ShadowDistance);
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class LiveSet<Light>;
  LiveSlot live_slot_;
};

// What the renderer lights with: the sun's direction of travel (unit), colour times intensity,
// and its shadow settings.
struct SunState {
  glm::vec3 direction{0.0f, -1.0f, 0.0f};
  glm::vec3 color{1.0f};
  ShadowMode shadows = ShadowMode::Soft;
  float shadow_strength = 0.55f;
  float shadow_distance = 30.0f;
};
SunState CurrentSun(const World& world);

}  // namespace platform
