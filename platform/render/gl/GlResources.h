#pragma once
// Internal to the GL backend: GPU copies of meshes and textures, programs with their uniform
// locations, render targets, and a small cache of GL state so that draws change only what differs.
#include "platform/render/gl/GlApi.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Overlay.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GlShaders.h"

namespace platform::gl {

// ---------------------------------------------------------------- programs

enum class U {
  Model, NormalMatrix, ViewProj, ShadowMatrix, UvSt, MainTex, ShadowMap, Color, Emission, Smoothness, Rim,
  CameraPos, SunDir, SunColor, AmbientTop, AmbientHorizon, AmbientBottom, ShadowStrength, ShadowTexel, Fog,
  FogColor, InvViewProj, Mode, Top, Horizon, Bottom, SunSize, Tint, FogAmount, Tex, Threshold, Step, History,
  Amount, Bloom, Lut, BloomIntensity, LutAmount, LutSize, Lens, Aspect, Vignette, Screen, SpecPower, Textured, Count
};

struct Program {
  GLuint id = 0;
  std::array<GLint, static_cast<size_t>(U::Count)> loc{};
  GLint operator[](U u) const { return loc[static_cast<size_t>(u)]; }
  // Looks up every uniform (absent ones read -1) and binds the samplers to their units:
  // main texture / source 0, shadow map / history / bloom 1, colour lookup 2.
  void Init(GLuint program);
};

void SetUniform(const Program& p, U u, float v);
void SetUniform(const Program& p, U u, int v);
void SetUniform(const Program& p, U u, glm::vec2 v);
void SetUniform(const Program& p, U u, glm::vec3 v);
void SetUniform(const Program& p, U u, glm::vec4 v);
void SetUniform(const Program& p, U u, const glm::mat3& m);
void SetUniform(const Program& p, U u, const glm::mat4& m);

// ---------------------------------------------------------------- meshes and textures

struct GpuMesh {
  std::weak_ptr<const Asset> owner;
  uint32_t version = 0;
  GLuint vao = 0, vbo = 0, ibo = 0, cbo = 0;
  GLsizei index_count = 0;
};

struct GpuTexture {
  std::weak_ptr<const Asset> owner;
  uint32_t version = 0;
  GLuint texture = 0;
};

class StateCache;

class ResourceCache {
 public:
  // Uploads bind buffers and textures behind the state cache's back; it is told to forget them.
  explicit ResourceCache(StateCache& state) : state_(state) {}
  ~ResourceCache();
  // Up to date with the mesh's current data (uploaded again after a change).
  GpuMesh& Get(const Mesh& mesh);
  // The GL texture of `texture` (nullptr: white). A texture not owned by a shared_ptr is uploaded
  // for this frame only and freed at EndFrame.
  GLuint Get(const Texture* texture);
  // The GL texture of an overlay image, uploaded again when its version changes.
  GLuint Get(const OverlayImage& image);
  // Frees the copies of assets that no longer exist; call once in a while.
  void Sweep();
  void EndFrame();
  void ReleaseAll();

 private:
  void Upload(const Texture& t, GLuint id);
  std::unordered_map<uint64_t, GpuMesh> meshes_;
  std::unordered_map<uint64_t, GpuTexture> textures_;
  struct GpuImage {
    uint64_t version = 0;
    GLuint texture = 0;
    long long last_used = 0;
  };
  std::unordered_map<uint64_t, GpuImage> images_;
  long long frame_ = 0;
  std::vector<GLuint> transient_;
  GLuint white_ = 0;
  StateCache& state_;
};

// ---------------------------------------------------------------- render targets

struct ColorTarget {
  GLuint fbo = 0;
  GLuint texture = 0;
  int width = 0;
  int height = 0;
  // Makes or remakes it; `depth` adds a depth buffer (returned in *depth_rb, owned by the caller).
  bool Create(int w, int h, GLint filter, GLuint* depth_rb = nullptr);
  void Release();
};

// Everything one view needs at one size: the multisampled scene, its resolved copy, and the
// post-processing chain.
struct FrameTargets {
  int width = 0;
  int height = 0;
  int samples = 0;
  GLuint msaa_fbo = 0, msaa_color = 0, msaa_depth = 0;
  ColorTarget scene;
  GLuint scene_depth = 0;  // when drawing without multisampling
  ColorTarget post_a, post_b;
  ColorTarget bloom_a, bloom_b;  // quarter size
  ColorTarget history[2];
  ColorTarget smoothed;  // the scene after edge smoothing (no multisampling)
  int history_index = 0;
  bool history_valid = false;

  // False with `error` when the driver refuses a target.
  bool Ensure(int w, int h, int samples, std::string& error);
  bool EnsurePost(std::string& error);
  bool EnsureSmoothed(std::string& error);
  void Release();
  // The framebuffer the scene is drawn into.
  GLuint SceneFbo() const { return msaa_fbo ? msaa_fbo : scene.fbo; }
};

// ---------------------------------------------------------------- state

class StateCache {
 public:
  void Reset();
  void UseProgram(GLuint p);
  void BindTexture(int unit, GLuint tex);
  void Blend(BlendMode mode);
  void DepthWrite(bool on);
  void DepthTest(bool on);
  void Cull(bool on);
  void BindVao(GLuint vao);
  GLuint CurrentProgram() const { return program_; }
  // Someone bound a VAO or a texture directly.
  void ForgetBindings() {
    vao_ = ~0u;
    textures_.fill(~0u);
    active_unit_ = -1;
  }
  // Uploads bind on a unit of their own, so the textures the draws sample (the shadow map on
  // unit 1 above all) stay bound across an upload in the middle of a pass.
  static constexpr int kUploadUnit = 3;
  void BeginTextureUpload() {
    if (active_unit_ != kUploadUnit) glActiveTexture(GL_TEXTURE0 + kUploadUnit);
    active_unit_ = kUploadUnit;
    textures_[kUploadUnit] = ~0u;
  }
  void ForgetVao() { vao_ = ~0u; }

 private:
  GLuint program_ = ~0u;
  std::array<GLuint, 4> textures_{~0u, ~0u, ~0u, ~0u};
  int active_unit_ = -1;
  int blend_ = -1;
  int depth_write_ = -1;
  int depth_test_ = -1;
  int cull_ = -1;
  GLuint vao_ = ~0u;
};

const char* GlErrorName(GLenum e);

}  // namespace platform::gl
