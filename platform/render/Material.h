#pragma once
// Materials: which shader draws a surface and with what values. A material is a shared asset;
// renderers draw with a shared material until code writes through Renderer::GetMaterial(), which
// makes the renderer its own instance first, so other renderers that share the material keep
// their look.
//
// Named parameters the shaders read (others are stored and read back, and draw nothing):
//   "_Color"          main colour (also Color()/SetColor())
//   "_EmissionColor"  added light, rgb
//   "_Smoothness"     0..1, the size and strength of the specular highlight (lit)
//   "_RimStrength"    0..1, a soft light on the silhouette (lit)
//   "_TopColor", "_HorizonColor", "_BottomColor"   the sky gradient (sky)
//   "_SunSize"        the sun's glow in the sky, 0 for none (sky)
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Asset.h"
#include "platform/render/Texture.h"

namespace platform {

enum class ShaderKind { Lit = 0, Unlit = 1, SkyGradient = 2, SkyTexture = 3 };
enum class BlendMode { Opaque = 0, Transparent = 1, Additive = 2 };

struct MaterialFloat {
  std::string name;
  float value = 0.0f;
  template <class V>
  void Visit(V& v) {
    v("Name", name);
    v("Value", value);
  }
};
struct MaterialVector {
  std::string name;
  glm::vec4 value{0.0f};
  template <class V>
  void Visit(V& v) {
    v("Name", name);
    v("Value", value);
  }
};

class Material final : public Asset {
 public:
  explicit Material(std::string name = "Material", ShaderKind shader = ShaderKind::Lit);
  // A new, unregistered material with the same values ("Name (Instance)").
  std::shared_ptr<Material> Clone() const;

  ShaderKind Shader() const { return shader_; }
  void SetShader(ShaderKind s);
  BlendMode Blend() const { return blend_; }
  void SetBlend(BlendMode b);
  // Fog applies unless switched off (interface-like objects in the scene may not want it).
  bool FogEnabled() const { return fog_; }
  void SetFogEnabled(bool on);
  // Drawn on both sides (flat leaves, the inside of a ring).
  bool DoubleSided() const { return double_sided_; }
  void SetDoubleSided(bool on);

  glm::vec4 Color() const { return color_; }
  void SetColor(glm::vec4 c);

  // Named parameters. A colour or vector is four floats; the vector setter of the scene helpers
  // writes (x, y, z, 0).
  void SetColor(std::string_view name, glm::vec4 value);
  void SetVector(std::string_view name, glm::vec4 value) { SetColor(name, value); }
  void SetFloat(std::string_view name, float value);
  // The value, or the fallback when the material has no such parameter.
  glm::vec4 GetColor(std::string_view name, glm::vec4 fallback = glm::vec4(0.0f)) const;
  glm::vec4 GetVector(std::string_view name, glm::vec4 fallback = glm::vec4(0.0f)) const {
    return GetColor(name, fallback);
  }
  float GetFloat(std::string_view name, float fallback = 0.0f) const;
  bool HasParameter(std::string_view name) const;

  // The main texture (white when none) and its placement: uv' = uv * scale + offset.
  const std::shared_ptr<Texture>& MainTexture() const { return main_texture_; }
  void SetMainTexture(std::shared_ptr<Texture> texture);
  glm::vec2 MainTextureOffset() const { return texture_offset_; }
  void SetMainTextureOffset(glm::vec2 offset);
  glm::vec2 MainTextureScale() const { return texture_scale_; }
  void SetMainTextureScale(glm::vec2 scale);

  // The authored values, for scene and material files. The main texture travels by its key in
  // Textures.
  template <class V>
  void Visit(V& v) {
    auto shader = shader_;
    auto blend = blend_;
    std::string texture = main_texture_ ? Textures::KeyOf(main_texture_) : std::string();
    v("Shader", shader);
    v("Blend", blend);
    v("Fog", fog_);
    v("DoubleSided", double_sided_);
    v("Color", color_);
    v("MainTexture", texture);
    v("TextureOffset", texture_offset_);
    v("TextureScale", texture_scale_);
    v("Floats", floats_);
    v("Vectors", vectors_);
    shader_ = shader;
    blend_ = blend;
    if (texture.empty()) {
      main_texture_.reset();
    } else if (!main_texture_ || main_texture_->Key() != texture) {
      SetMainTextureByKey(texture);
    }
    Touch();
  }

  const std::vector<MaterialFloat>& Floats() const { return floats_; }
  const std::vector<MaterialVector>& Vectors() const { return vectors_; }

 private:
  void SetMainTextureByKey(const std::string& key);

  ShaderKind shader_;
  BlendMode blend_ = BlendMode::Opaque;
  bool fog_ = true;
  bool double_sided_ = false;
  glm::vec4 color_{1.0f};
  std::shared_ptr<Texture> main_texture_;
  glm::vec2 texture_offset_{0.0f};
  glm::vec2 texture_scale_{1.0f};
  std::vector<MaterialFloat> floats_;
  std::vector<MaterialVector> vectors_;
};

using Materials = AssetLibrary<Material>;

// Built-in shared materials, registered in Materials on first use:
//   "Default-Lit"       white, lit
//   "Default-Unlit"     white, unlit
//   "Default-Line"      white, unlit, transparent (lines)
//   "Default-Particle"  the soft spot texture, unlit, transparent (particles)
//   "Default-Sky"       a soft blue gradient sky
//   "Default-BlobShadow" the soft spot in black, unlit, transparent (BlobShadow)
std::shared_ptr<Material> DefaultLitMaterial();
std::shared_ptr<Material> DefaultUnlitMaterial();
std::shared_ptr<Material> DefaultLineMaterial();
std::shared_ptr<Material> DefaultParticleMaterial();
std::shared_ptr<Material> DefaultSkyMaterial();
std::shared_ptr<Material> DefaultBlobShadowMaterial();

}  // namespace platform
