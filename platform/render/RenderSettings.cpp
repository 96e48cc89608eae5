/*
 * Reduces the flat colour or the sky to three ambient colours and keeps them in environment_. The
 * setters don't clear that result, so changes show only after RefreshEnvironment, or on the first
 * read after Reset.
 */
#include "platform/render/RenderSettings.h"

#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace platform {

AmbientEnvironment RenderSettings::environment_{};

void RenderSettings::RefreshEnvironment() {
  if (ambient_mode_ == AmbientMode::Flat) {
    glm::vec3 c = glm::vec3(ambient_color_) * ambient_intensity_;
    environment_ = {c, c, c, true};
    return;
  }
  std::shared_ptr<Material> sky = skybox_ ? skybox_ : DefaultSkyMaterial();
  glm::vec3 top, horizon, bottom;
  if (sky->Shader() == ShaderKind::SkyTexture && sky->MainTexture()) {
    // Average the upper, middle and lower bands of the panorama.
    const Texture& t = *sky->MainTexture();
    // Averages 8 x 16 = 128 samples taken at cell centres, with v = 1 at the top of the sky.
    auto band = [&](float v0, float v1) {
      glm::vec4 sum(0.0f);
      int n = 0;
      for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 16; ++j) {
          sum += t.GetPixelBilinear((static_cast<float>(j) + 0.5f) / 16.0f,
                                    v0 + (v1 - v0) * (static_cast<float>(i) + 0.5f) / 8.0f);
          ++n;
        }
      return glm::vec3(sum) / static_cast<float>(n);
    };
    top = band(0.7f, 1.0f);
    horizon = band(0.4f, 0.6f);
    bottom = band(0.0f, 0.3f);
  } else {
    top = glm::vec3(sky->GetColor("_TopColor", {0.36f, 0.62f, 0.95f, 1}));
    horizon = glm::vec3(sky->GetColor("_HorizonColor", {0.86f, 0.93f, 1.0f, 1}));
    bottom = glm::vec3(sky->GetColor("_BottomColor", {0.93f, 0.90f, 0.96f, 1}));
  }
  // Ambient is softer than the sky itself: the light bounces off a bright world.
  float k = 0.5f * ambient_intensity_;
  // With the fallback colours and intensity 1, red from above is (0.4 * 0.86 + 0.6 * 0.36) * 0.5 =
  // 0.28.
  environment_ = {glm::mix(horizon, top, 0.6f) * k, horizon * k, glm::mix(bottom, horizon, 0.3f) * k * 0.75f, true};
}

void RenderSettings::Reset() {
  fog_ = FogSettings{};
  skybox_.reset();
  ambient_mode_ = AmbientMode::Sky;
  ambient_color_ = {0.5f, 0.5f, 0.55f, 1.0f};
  ambient_intensity_ = 1.0f;
  // Clears the refreshed flag, so the next read recomputes from the restored settings.
  environment_ = AmbientEnvironment{};
}

}  // namespace platform
