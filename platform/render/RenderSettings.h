#pragma once
// The scene's render settings: fog, ambient light and the sky. One set for the process, as the
// scene has one; the game writes them every running frame (fog) or when a level becomes active
// (sky), and the renderer reads them when it draws.
#include <memory>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Material.h"

namespace platform {

// Values as level data writes them: linear = 1, exponential = 2, exponential squared = 3.
enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

// How the ambient light is made: from the sky's colours (bright from above, from the horizon at
// the sides, from the ground below) or one flat colour.
enum class AmbientMode { Sky = 0, Flat = 1 };

struct FogSettings {
  bool enabled = false;
  glm::vec4 color{0.5f, 0.5f, 0.5f, 1.0f};
  FogMode mode = FogMode::Linear;
  float start = 25.0f;    // metres (linear)
  float end = 300.0f;     // metres (linear)
  float density = 0.01f;  // per metre (exponential modes)
};

struct AmbientEnvironment {
  glm::vec3 ambient_top{0.0f};
  glm::vec3 ambient_horizon{0.0f};
  glm::vec3 ambient_bottom{0.0f};
  bool refreshed = false;
};

class RenderSettings {
 public:
  static FogSettings& Fog() { return fog_; }
  static void SetFog(const FogSettings& fog) { fog_ = fog; }

  // The sky drawn behind everything (a SkyGradient or SkyTexture material); nullptr draws the
  // default gradient. A material of another kind is drawn as the default sky, with a diagnostic.
  static const std::shared_ptr<Material>& Skybox() { return skybox_; }
  static void SetSkybox(std::shared_ptr<Material> sky) { skybox_ = std::move(sky); }

  static AmbientMode GetAmbientMode() { return ambient_mode_; }
  static void SetAmbientMode(AmbientMode m) { ambient_mode_ = m; }
  // The flat ambient colour and its intensity (flat mode), and the multiplier of the sky's
  // colours (sky mode).
  static glm::vec4 AmbientColor() { return ambient_color_; }
  static void SetAmbientColor(glm::vec4 c) { ambient_color_ = c; }
  static float AmbientIntensity() { return ambient_intensity_; }
  static void SetAmbientIntensity(float i) { ambient_intensity_ = i; }

  // Recomputes the ambient light from the current sky: call after changing the sky.
  static void RefreshEnvironment();
  // The ambient light from above, from the sides and from below (rgb), as last refreshed.
  static glm::vec3 AmbientTop() { return Refreshed().ambient_top; }
  static glm::vec3 AmbientHorizon() { return Refreshed().ambient_horizon; }
  static glm::vec3 AmbientBottom() { return Refreshed().ambient_bottom; }

  // Back to the start-up settings (tests, scene loads that want a clean slate).
  static void Reset();

 private:
  static inline FogSettings fog_{};
  static inline std::shared_ptr<Material> skybox_{};
  static inline AmbientMode ambient_mode_ = AmbientMode::Sky;
  static inline glm::vec4 ambient_color_{0.5f, 0.5f, 0.55f, 1.0f};
  static inline float ambient_intensity_ = 1.0f;
  // Refreshed on first use, so the start-up sky lights the scene without a call.
  static const AmbientEnvironment& Refreshed() {
    if (!environment_.refreshed) RefreshEnvironment();
    return environment_;
  }
  static AmbientEnvironment environment_;
};

}  // namespace platform
