#include "platform/render/gl/GlResources.h"

#include <glm/gtc/type_ptr.hpp>

namespace platform::gl {
namespace {

constexpr const char* kUniformNames[] = {
    "u_model", "u_normal_matrix", "u_view_proj", "u_shadow_matrix", "u_uv_st", "u_main_tex", "u_shadow_map",
    "u_color", "u_emission", "u_smoothness", "u_rim", "u_camera_pos", "u_sun_dir", "u_sun_color", "u_ambient_top",
    "u_ambient_horizon", "u_ambient_bottom", "u_shadow_strength", "u_shadow_texel", "u_fog", "u_fog_color",
    "u_inv_view_proj", "u_mode", "u_top", "u_horizon", "u_bottom", "u_sun_size", "u_tint", "u_fog_amount", "u_tex",
    "u_threshold", "u_step", "u_history", "u_amount", "u_bloom", "u_lut", "u_bloom_intensity", "u_lut_amount",
    "u_lut_size", "u_lens", "u_aspect", "u_vignette", "u_screen", "u_spec_power", "u_textured"};
static_assert(sizeof(kUniformNames) / sizeof(kUniformNames[0]) == static_cast<size_t>(U::Count));

}  // namespace

// Leaves the program current, because glUniform1i writes to the current program. The sampler units
// are set once here and stay with the program, so draws need only bind textures.
void Program::Init(GLuint program) {
  id = program;
  for (size_t i = 0; i < loc.size(); ++i) loc[i] = glGetUniformLocation(program, kUniformNames[i]);
  glUseProgram(program);
  auto bind = [&](U u, int unit) {
    if ((*this)[u] >= 0) glUniform1i((*this)[u], unit);
  };
  // Names that share a unit never occur together in one shader of the table: the lit shader reads
  // the shadow map, the motion shader the history, and the composite shader the bloom. The lit
  // shader must not have both samplers on unit 0, since GL rejects a draw where two sampler types
  // point at one unit.
  bind(U::MainTex, 0);
  bind(U::Tex, 0);
  bind(U::ShadowMap, 1);
  bind(U::History, 1);
  bind(U::Bloom, 1);
  bind(U::Lut, 2);
}

// These overloads write to whichever program is current, so `p` must already be in use. A location
// of -1 means the linked program has no such uniform; it is skipped, which lets one caller set a
// common list of values on different programs.
void SetUniform(const Program& p, U u, float v) {
  if (p[u] >= 0) glUniform1f(p[u], v);
}
void SetUniform(const Program& p, U u, int v) {
  if (p[u] >= 0) glUniform1i(p[u], v);
}
void SetUniform(const Program& p, U u, glm::vec2 v) {
  if (p[u] >= 0) glUniform2f(p[u], v.x, v.y);
}
void SetUniform(const Program& p, U u, glm::vec3 v) {
  if (p[u] >= 0) glUniform3f(p[u], v.x, v.y, v.z);
}
void SetUniform(const Program& p, U u, glm::vec4 v) {
  if (p[u] >= 0) glUniform4f(p[u], v.x, v.y, v.z, v.w);
}
// GL_FALSE means no transposition: glm stores matrices column by column, as GL expects.
void SetUniform(const Program& p, U u, const glm::mat3& m) {
  if (p[u] >= 0) glUniformMatrix3fv(p[u], 1, GL_FALSE, glm::value_ptr(m));
}
void SetUniform(const Program& p, U u, const glm::mat4& m) {
  if (p[u] >= 0) glUniformMatrix4fv(p[u], 1, GL_FALSE, glm::value_ptr(m));
}

// ---------------------------------------------------------------- cache

ResourceCache::~ResourceCache() = default;

// The reference points into the map and holds until the entry is erased by Sweep or ReleaseAll. A
// mesh that no shared_ptr owns has an expired owner from the start, so the next Sweep drops its
// copy and a later Get builds a new one.
GpuMesh& ResourceCache::Get(const Mesh& mesh) {
  GpuMesh& g = meshes_[mesh.Id()];
  // The vao test comes first because a new entry has version 0, which could equal the mesh's own
  // version before anything was uploaded.
  if (g.vao && g.version == mesh.Version()) return g;
  if (!g.vao) {
    g.owner = mesh.weak_from_this();
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  g.version = mesh.Version();
  // The binds below bypass the state cache. Without this, BindVao could take the earlier vertex
  // array for still bound and skip the call, and the draw would use the wrong mesh.
  state_.ForgetVao();
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(MeshVertex)),
               mesh.Vertices().data(), GL_STATIC_DRAW);
  // The locations 0 to 3 match the layout numbers in the mesh vertex shader. glVertexAttribPointer
  // captures the buffer bound to GL_ARRAY_BUFFER at that moment, so the three interleaved
  // attributes must be set before the colour buffer is bound.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
  if (!mesh.Colors().empty()) {
    // The colour buffer is made on first need and kept if the colours later vanish; the attribute
    // is then just switched off.
    if (!g.cbo) glGenBuffers(1, &g.cbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.cbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Colors().size() * sizeof(glm::vec4)), mesh.Colors().data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4), nullptr);
  } else {
    // Without colours the attribute reads its constant white (set at start-up).
    glDisableVertexAttribArray(3);
  }
  // The index buffer binding is stored in the vertex array itself, so it must be made while g.vao
  // is bound. Unbinding the vertex array afterwards keeps later index buffer binds from changing
  // this mesh.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t)),
               mesh.Indices().data(), GL_STATIC_DRAW);
  g.index_count = static_cast<GLsizei>(mesh.Indices().size());
  glBindVertexArray(0);
  return g;
}

// Replaces the whole image and its sampling settings under an existing name, so a changed size
// needs no new texture. GL reads Width x Height x 4 bytes, with no padding between rows.
void ResourceCache::Upload(const Texture& t, GLuint id) {
  state_.BeginTextureUpload();
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.Width(), t.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.Bytes().data());
  bool mips = t.HasMipmaps();
  if (mips) glGenerateMipmap(GL_TEXTURE_2D);
  bool linear = t.Filter() == TextureFilter::Bilinear;
  // A mipmapped minifying filter may be chosen only when the levels exist; otherwise the texture
  // is incomplete and cannot be sampled properly. Bilinear with mipmaps also blends between two
  // levels, while the other case picks the nearest texel of the nearest level.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  mips ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : (linear ? GL_LINEAR : GL_NEAREST));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  GLint wrap = t.Wrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

GLuint ResourceCache::Get(const Texture* texture) {
  if (!texture) {
    // Made on first use. The mesh shaders multiply the texture by the colour, so white leaves the
    // colour as it is. The filters must be set because GL's default minifying filter expects
    // mipmaps.
    if (!white_) {
      state_.BeginTextureUpload();
      glGenTextures(1, &white_);
      glBindTexture(GL_TEXTURE_2D, white_);
      const uint8_t px[4] = {255, 255, 255, 255};
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white_;
  }
  auto weak = texture->weak_from_this();
  // With no shared owner there is no way to notice the texture's end, so the copy is not cached:
  // two calls in one frame upload twice. EndFrame deletes it, so the name must not be kept beyond
  // the frame.
  if (weak.expired()) {
    GLuint id = 0;
    glGenTextures(1, &id);
    Upload(*texture, id);
    transient_.push_back(id);
    return id;
  }
  GpuTexture& g = textures_[texture->Id()];
  if (g.texture && g.version == texture->Version()) return g.texture;
  if (!g.texture) {
    glGenTextures(1, &g.texture);
    g.owner = weak;
  }
  g.version = texture->Version();
  Upload(*texture, g.texture);
  return g.texture;
}

GLuint ResourceCache::Get(const OverlayImage& image) {
  GpuImage& g = images_[image.id];
  // Stamped before the early return, so that an unchanged image still counts as drawn and Sweep
  // keeps it.
  g.last_used = frame_;
  if (g.texture && g.version == image.version) return g.texture;
  state_.BeginTextureUpload();
  if (!g.texture) glGenTextures(1, &g.texture);
  g.version = image.version;
  glBindTexture(GL_TEXTURE_2D, g.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba);
  GLint filter = image.bilinear ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return g.texture;
}

void ResourceCache::Sweep() {
  // Overlay images have no owner to watch: free the ones not drawn for a while.
  for (auto it = images_.begin(); it != images_.end();) {
    // Counted in EndFrame calls: an image last drawn in frame 100 survives a sweep in frame 400 (a
    // gap of 300) and is freed from frame 401 on. If drawn again later it is simply uploaded anew.
    if (frame_ - it->second.last_used > 300) {
      glDeleteTextures(1, &it->second.texture);
      it = images_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.owner.expired()) {
      GpuMesh& g = it->second;
      glDeleteVertexArrays(1, &g.vao);
      glDeleteBuffers(1, &g.vbo);
      glDeleteBuffers(1, &g.ibo);
      if (g.cbo) glDeleteBuffers(1, &g.cbo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.owner.expired()) {
      glDeleteTextures(1, &it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void ResourceCache::EndFrame() {
  ++frame_;
  if (transient_.empty()) return;
  glDeleteTextures(static_cast<GLsizei>(transient_.size()), transient_.data());
  transient_.clear();
}

void ResourceCache::ReleaseAll() {
  for (auto& [id, g] : meshes_) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
    if (g.cbo) glDeleteBuffers(1, &g.cbo);
  }
  meshes_.clear();
  for (auto& [id, g] : textures_) glDeleteTextures(1, &g.texture);
  textures_.clear();
  for (auto& [id, g] : images_) glDeleteTextures(1, &g.texture);
  images_.clear();
  // Reused here to delete the textures made for the current frame. It also advances the frame
  // count, which does no harm with the image map already empty.
  EndFrame();
  if (white_) glDeleteTextures(1, &white_);
  white_ = 0;
}

// ---------------------------------------------------------------- targets

bool ColorTarget::Create(int w, int h, GLint filter, GLuint* depth_rb) {
  // Frees the earlier texture and framebuffer but not a depth buffer from an earlier call; the
  // caller must have deleted that, as *depth_rb is overwritten below. The new texture stays bound
  // on the active unit without the state cache being told, so ForgetBindings is needed before
  // cached binds resume.
  Release();
  width = w;
  height = h;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  if (depth_rb) {
    glGenRenderbuffers(1, depth_rb);
    glBindRenderbuffer(GL_RENDERBUFFER, *depth_rb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, *depth_rb);
  }
  // On failure the objects remain allocated and the caller has to release them, as Ensure and
  // EnsurePost do. Framebuffer 0 is bound again in both cases.
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return ok;
}

void ColorTarget::Release() {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (texture) glDeleteTextures(1, &texture);
  fbo = texture = 0;
  width = height = 0;
}

// Keeps the targets while size and sample count are unchanged, and otherwise rebuilds from
// nothing. The rebuild also drops the post-processing targets, so EnsurePost has to be called
// again after a resize.
bool FrameTargets::Ensure(int w, int h, int want_samples, std::string& error) {
  if (w == width && h == height && want_samples == samples && scene.fbo) return true;
  Release();
  width = w;
  height = h;
  samples = want_samples;
  // With multisampling, colour and depth live in renderbuffers and the scene target is a plain
  // texture without depth, to resolve into. With 0 or 1 samples the scene is drawn straight into
  // that texture, which then needs scene_depth.
  if (samples > 1) {
    glGenFramebuffers(1, &msaa_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, msaa_fbo);
    glGenRenderbuffers(1, &msaa_color);
    glBindRenderbuffer(GL_RENDERBUFFER, msaa_color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaa_color);
    glGenRenderbuffers(1, &msaa_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, msaa_depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaa_depth);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
      error = "the " + std::to_string(samples) + "x multisampled target of " + std::to_string(w) + " x " +
              std::to_string(h) + " is incomplete";
      Release();
      return false;
    }
    if (!scene.Create(w, h, GL_LINEAR)) {
      error = "the scene target of " + std::to_string(w) + " x " + std::to_string(h) + " is incomplete";
      Release();
      return false;
    }
  } else if (!scene.Create(w, h, GL_LINEAR, &scene_depth)) {
    error = "the scene target of " + std::to_string(w) + " x " + std::to_string(h) + " is incomplete";
    Release();
    return false;
  }
  return true;
}

bool FrameTargets::EnsureSmoothed(std::string& error) {
  if (smoothed.fbo) return true;
  if (smoothed.Create(width, height, GL_LINEAR)) return true;
  error = "the smoothed scene target of " + std::to_string(width) + " x " + std::to_string(height) + " is incomplete";
  return false;
}

bool FrameTargets::EnsurePost(std::string& error) {
  // post_a stands for the whole set, which holds because a failure below releases all six targets
  // together.
  if (post_a.fbo) return true;
  // Rounds down but never to zero: 1922 x 1080 gives 480 x 270, and a width of 3 gives 1.
  int qw = std::max(1, width / 4), qh = std::max(1, height / 4);
  bool ok = post_a.Create(width, height, GL_LINEAR) && post_b.Create(width, height, GL_LINEAR) &&
            bloom_a.Create(qw, qh, GL_LINEAR) && bloom_b.Create(qw, qh, GL_LINEAR) &&
            history[0].Create(width, height, GL_LINEAR) && history[1].Create(width, height, GL_LINEAR);
  // New textures have undefined contents, so the history must not be blended in until a frame has
  // been written to it.
  history_valid = false;
  if (!ok) {
    error = "the post-processing targets of " + std::to_string(width) + " x " + std::to_string(height) + " are incomplete";
    for (ColorTarget* t : {&post_a, &post_b, &bloom_a, &bloom_b, &history[0], &history[1]}) t->Release();
  }
  return ok;
}

void FrameTargets::Release() {
  if (msaa_fbo) glDeleteFramebuffers(1, &msaa_fbo);
  if (msaa_color) glDeleteRenderbuffers(1, &msaa_color);
  if (msaa_depth) glDeleteRenderbuffers(1, &msaa_depth);
  if (scene_depth) glDeleteRenderbuffers(1, &scene_depth);
  msaa_fbo = msaa_color = msaa_depth = scene_depth = 0;
  for (ColorTarget* t : {&scene, &post_a, &post_b, &bloom_a, &bloom_b, &history[0], &history[1], &smoothed})
    t->Release();
  history_valid = false;
  width = height = samples = 0;
}

// ---------------------------------------------------------------- state

void StateCache::Reset() { *this = StateCache{}; }

// The cached value starts as ~0u, which no real program matches, so the first call reaches GL.
void StateCache::UseProgram(GLuint p) {
  if (p == program_) return;
  glUseProgram(p);
  program_ = p;
}

// `unit` must be 0 to 3, the size of the array, and 3 is the one uploads use. When the texture is
// already bound the active unit is left alone, so a caller cannot count on `unit` being active
// afterwards.
void StateCache::BindTexture(int unit, GLuint tex) {
  if (textures_[static_cast<size_t>(unit)] == tex) return;
  if (active_unit_ != unit) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    active_unit_ = unit;
  }
  glBindTexture(GL_TEXTURE_2D, tex);
  textures_[static_cast<size_t>(unit)] = tex;
}

void StateCache::Blend(BlendMode mode) {
  int m = static_cast<int>(mode);
  if (m == blend_) return;
  blend_ = m;
  if (mode == BlendMode::Opaque) {
    glDisable(GL_BLEND);
    return;
  }
  glEnable(GL_BLEND);
  // Colours are added by source alpha and the target's alpha is kept: 0.5 at alpha 0.4 over 0.6
  // gives 0.8. The other blend accumulates coverage with a separate alpha factor: alpha 0.5 over
  // 0.5 gives 0.75, where the colour factors would give 0.5.
  if (mode == BlendMode::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// The mask also governs glClear, so depth writing must be on when the depth buffer is cleared.
void StateCache::DepthWrite(bool on) {
  if (static_cast<int>(on) == depth_write_) return;
  depth_write_ = on;
  glDepthMask(on ? GL_TRUE : GL_FALSE);
}

// With the test off GL writes no depth either, whatever DepthWrite says.
void StateCache::DepthTest(bool on) {
  if (static_cast<int>(on) == depth_test_) return;
  depth_test_ = on;
  if (on) glEnable(GL_DEPTH_TEST);
  else glDisable(GL_DEPTH_TEST);
}

void StateCache::Cull(bool on) {
  if (static_cast<int>(on) == cull_) return;
  cull_ = on;
  if (on) glEnable(GL_CULL_FACE);
  else glDisable(GL_CULL_FACE);
}

void StateCache::BindVao(GLuint vao) {
  if (vao == vao_) return;
  glBindVertexArray(vao);
  vao_ = vao;
}

// GL_NO_ERROR has no case of its own and gives the default text, so check for it before asking for
// a name.
const char* GlErrorName(GLenum e) {
  switch (e) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: return "unknown GL error";
  }
}

}  // namespace platform::gl
