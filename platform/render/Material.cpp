/*
 * Keeps a surface's drawing values in two forms: fixed fields such as shader, blend and main
 * texture, and two growing lists of named floats and vectors. The name "_Color" is routed to the
 * fixed colour field, so setting it by name or directly changes the same value. Each public setter
 * calls Touch(), inherited from Asset, and a new one must do the same. The functions at the end
 * build the shared default materials on first request and find them in Materials afterwards.
 */
#include "platform/render/Material.h"

#include "platform/core/Log.h"

namespace platform {

Material::Material(std::string name, ShaderKind shader) : Asset(std::move(name)), shader_(shader) {}

std::shared_ptr<Material> Material::Clone() const {
  std::string base = Name();
  const std::string suffix = " (Instance)";
  // The suffix is added once: "Rock" becomes "Rock (Instance)", and a clone of that keeps the same
  // name. The size test must come first, because the unsigned subtraction would wrap for a name
  // shorter than the 11-character suffix.
  if (base.size() < suffix.size() || base.compare(base.size() - suffix.size(), suffix.size(), suffix) != 0)
    base += suffix;
  auto m = std::make_shared<Material>(std::move(base), shader_);
  // Values are copied field by field, so a new field must be added here or clones lose it. The
  // texture is shared through its pointer, while the parameter lists become separate copies.
  m->blend_ = blend_;
  m->fog_ = fog_;
  m->double_sided_ = double_sided_;
  m->color_ = color_;
  m->main_texture_ = main_texture_;
  m->texture_offset_ = texture_offset_;
  m->texture_scale_ = texture_scale_;
  m->floats_ = floats_;
  m->vectors_ = vectors_;
  return m;
}

void Material::SetShader(ShaderKind s) {
  shader_ = s;
  Touch();
}
void Material::SetBlend(BlendMode b) {
  blend_ = b;
  Touch();
}
void Material::SetFogEnabled(bool on) {
  fog_ = on;
  Touch();
}
void Material::SetDoubleSided(bool on) {
  double_sided_ = on;
  Touch();
}
void Material::SetColor(glm::vec4 c) {
  color_ = c;
  Touch();
}

void Material::SetColor(std::string_view name, glm::vec4 value) {
  if (name == "_Color") return SetColor(value);
  // Touched before the search, because a name that already exists returns from inside the loop.
  Touch();
  for (MaterialVector& p : vectors_)
    if (p.name == name) {
      p.value = value;
      return;
    }
  vectors_.push_back({std::string(name), value});
}

void Material::SetFloat(std::string_view name, float value) {
  Touch();
  for (MaterialFloat& p : floats_)
    if (p.name == name) {
      p.value = value;
      return;
    }
  floats_.push_back({std::string(name), value});
}

glm::vec4 Material::GetColor(std::string_view name, glm::vec4 fallback) const {
  if (name == "_Color") return color_;
  for (const MaterialVector& p : vectors_)
    if (p.name == name) return p.value;
  return fallback;
}

float Material::GetFloat(std::string_view name, float fallback) const {
  for (const MaterialFloat& p : floats_)
    if (p.name == name) return p.value;
  return fallback;
}

// Floats and vectors are separate lists: after SetFloat("_Glow", 1) this returns true for "_Glow",
// yet GetColor("_Glow") still gives its fallback.
bool Material::HasParameter(std::string_view name) const {
  if (name == "_Color") return true;
  for (const MaterialVector& p : vectors_)
    if (p.name == name) return true;
  for (const MaterialFloat& p : floats_)
    if (p.name == name) return true;
  return false;
}

void Material::SetMainTexture(std::shared_ptr<Texture> texture) {
  main_texture_ = std::move(texture);
  Touch();
}
void Material::SetMainTextureOffset(glm::vec2 offset) {
  texture_offset_ = offset;
  Touch();
}
void Material::SetMainTextureScale(glm::vec2 scale) {
  texture_scale_ = scale;
  Touch();
}

// A failed lookup leaves the material with no texture, not the previous one. Touch() is left to
// Visit, which calls it after this.
void Material::SetMainTextureByKey(const std::string& key) {
  main_texture_ = Textures::Find(key);
  if (!main_texture_)
    Log::DiagError("material '" + Name() + "': no texture '" + key + "'; drawing without a texture");
}

namespace {
std::shared_ptr<Material> Builtin(const char* name, ShaderKind shader, BlendMode blend,
                                  void (*setup)(Material&) = nullptr) {
  // A material already registered under the name is returned as it stands; shader, blend and setup
  // count only when it is first made.
  if (auto m = Materials::Find(name)) return m;
  auto m = std::make_shared<Material>(name, shader);
  m->SetBlend(blend);
  if (setup) setup(*m);
  Materials::Add(name, m);
  return m;
}
}  // namespace

std::shared_ptr<Material> DefaultLitMaterial() { return Builtin("Default-Lit", ShaderKind::Lit, BlendMode::Opaque); }
std::shared_ptr<Material> DefaultUnlitMaterial() {
  return Builtin("Default-Unlit", ShaderKind::Unlit, BlendMode::Opaque);
}
std::shared_ptr<Material> DefaultLineMaterial() {
  return Builtin("Default-Line", ShaderKind::Unlit, BlendMode::Transparent);
}
std::shared_ptr<Material> DefaultParticleMaterial() {
  return Builtin("Default-Particle", ShaderKind::Unlit, BlendMode::Transparent,
                 [](Material& m) { m.SetMainTexture(SoftSpotTexture()); });
}
std::shared_ptr<Material> DefaultSkyMaterial() {
  return Builtin("Default-Sky", ShaderKind::SkyGradient, BlendMode::Opaque, [](Material& m) {
    m.SetColor("_TopColor", {0.36f, 0.62f, 0.95f, 1.0f});
    m.SetColor("_HorizonColor", {0.86f, 0.93f, 1.0f, 1.0f});
    m.SetColor("_BottomColor", {0.93f, 0.90f, 0.96f, 1.0f});
    m.SetFloat("_SunSize", 0.04f);
  });
}

std::shared_ptr<Material> DefaultBlobShadowMaterial() {
  return Builtin("Default-BlobShadow", ShaderKind::Unlit, BlendMode::Transparent, [](Material& m) {
    m.SetMainTexture(BlobShadowTexture());
    m.SetColor({0.0f, 0.0f, 0.0f, 1.0f});
  });
}

}  // namespace platform
