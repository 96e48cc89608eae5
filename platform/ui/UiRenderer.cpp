#include "platform/ui/UiRenderer.h"

#include <SDL.h>
#include "platform/render/gl/GlApi.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/gl/GlShaders.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/Sprite.h"

namespace platform::ui {
namespace {

// Snapshot of the GL state that Draw changes. The index buffer binding is absent because it
// belongs to the vertex array object and comes back with it. Code in Draw that changes further
// state must add it here as well.
struct SavedState {
  GLint program, vao, array_buffer, texture, active_texture, unpack_alignment;
  GLboolean blend, depth, cull, scissor, stencil;
  GLint blend_src_rgb, blend_dst_rgb, blend_src_a, blend_dst_a, blend_eq_rgb, blend_eq_a;
  GLint scissor_box[4];
  void Save() {
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &array_buffer);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active_texture);
    // The 2D texture binding is kept per texture unit, so unit 0 is selected before it is read.
    // The caller's active unit has to be read before this switch, and unit 0 stays active for the
    // uploads that follow in Draw.
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack_alignment);
    blend = glIsEnabled(GL_BLEND);
    depth = glIsEnabled(GL_DEPTH_TEST);
    cull = glIsEnabled(GL_CULL_FACE);
    scissor = glIsEnabled(GL_SCISSOR_TEST);
    stencil = glIsEnabled(GL_STENCIL_TEST);
    glGetIntegerv(GL_BLEND_SRC_RGB, &blend_src_rgb);
    glGetIntegerv(GL_BLEND_DST_RGB, &blend_dst_rgb);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &blend_src_a);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &blend_dst_a);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &blend_eq_rgb);
    glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &blend_eq_a);
    glGetIntegerv(GL_SCISSOR_BOX, scissor_box);
  }
  static void Set(GLenum cap, GLboolean on) {
    if (on)
      glEnable(cap);
    else
      glDisable(cap);
  }
  // Must run with unit 0 still active: the saved texture belongs to that unit, so it is bound
  // before the caller's active unit is put back. Swapping these two calls would bind it to the
  // wrong unit.
  void Restore() const {
    glUseProgram(static_cast<GLuint>(program));
    glBindVertexArray(static_cast<GLuint>(vao));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(array_buffer));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glActiveTexture(static_cast<GLenum>(active_texture));
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpack_alignment);
    Set(GL_BLEND, blend);
    Set(GL_DEPTH_TEST, depth);
    Set(GL_CULL_FACE, cull);
    Set(GL_SCISSOR_TEST, scissor);
    Set(GL_STENCIL_TEST, stencil);
    glBlendFuncSeparate(static_cast<GLenum>(blend_src_rgb), static_cast<GLenum>(blend_dst_rgb),
                        static_cast<GLenum>(blend_src_a), static_cast<GLenum>(blend_dst_a));
    glBlendEquationSeparate(static_cast<GLenum>(blend_eq_rgb), static_cast<GLenum>(blend_eq_a));
    glScissor(scissor_box[0], scissor_box[1], scissor_box[2], scissor_box[3]);
  }
};

// The renderer whose upload last cleared the atlas's dirty rows: any other must upload it whole.
const void* last_atlas_owner = nullptr;

}  // namespace

struct UiRenderer::Gl {
  void* context = nullptr;
  GLuint program = 0, vao = 0, vbo = 0, ebo = 0, white = 0, atlas = 0;
  GLint u_screen = -1, u_texture = -1;
  size_t vbo_capacity = 0, ebo_capacity = 0;
  uint64_t atlas_version = 0, atlas_size_version = 0;
#if defined(__EMSCRIPTEN__)
  std::vector<uint8_t> atlas_rgba;  // the upload's staging rows, kept between uploads
#endif
  struct Texture {
    GLuint name = 0;
    uint64_t version = 0;
    uint64_t last_used = 0;
  };
  std::unordered_map<uint64_t, Texture> textures;
  uint64_t frame = 0;
  // Set when Init fails. It stays set for this context, so the shaders are not rebuilt and the
  // error is not logged again every frame.
  bool failed = false;

  bool Init() {
    // The shader lives in the GL backend's table with the others, one source for GLSL 3.30 core
    // and GLSL ES 3.00; the version line follows the current context.
    std::string error;
    program = gl::BuildProgram(gl::InterfaceSource(), gl::ContextIsEs(), error);
    if (program == 0) {
      Log::DiagError("ui: " + error + "; the interface is not drawn");
      return false;
    }
    u_screen = glGetUniformLocation(program, "u_screen");
    u_texture = glGetUniformLocation(program, "u_texture");
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ebo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(UiVertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, distance_field)));
    glBindVertexArray(0);

    const uint8_t white_px[4] = {255, 255, 255, 255};
    white = MakeTexture(1, 1, GL_RGBA8, GL_RGBA, white_px);
    glGenTextures(1, &atlas);
    glBindTexture(GL_TEXTURE_2D, atlas);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
#if !defined(__EMSCRIPTEN__)  // WebGL 2 has no swizzle: UploadAtlas writes (1, 1, 1, distance)
    // One channel read as (1, 1, 1, distance).
    // One parameter per channel: OpenGL ES 3.0 has no GL_TEXTURE_SWIZZLE_RGBA.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
#endif
    return true;
  }

  static GLuint MakeTexture(int w, int h, GLenum internal, GLenum format, const void* px) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), w, h, 0, format, GL_UNSIGNED_BYTE, px);
    return t;
  }

  void UploadAtlas() {
    GlyphAtlas& a = FontLibrary::Atlas();
    if (a.Version() == atlas_version) return;
    glBindTexture(GL_TEXTURE_2D, atlas);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    bool mine = last_atlas_owner == this;
#if defined(__EMSCRIPTEN__)
    // WebGL 2 has no texture swizzle: the atlas goes up as (1, 1, 1, distance) texels instead.
    auto expanded = [&](int y0, int rows) {
      const size_t n = static_cast<size_t>(rows) * a.Size();
      atlas_rgba.resize(n * 4);
      const uint8_t* src = a.Pixels() + static_cast<size_t>(y0) * a.Size();
      for (size_t i = 0; i < n; ++i) {
        atlas_rgba[i * 4 + 0] = atlas_rgba[i * 4 + 1] = atlas_rgba[i * 4 + 2] = 255;
        atlas_rgba[i * 4 + 3] = src[i];
      }
      return atlas_rgba.data();
    };
    if (a.SizeVersion() != atlas_size_version || !mine || a.DirtyBegin() == a.DirtyEnd()) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, a.Size(), a.Size(), 0, GL_RGBA, GL_UNSIGNED_BYTE, expanded(0, a.Size()));
    } else {
      int y0 = a.DirtyBegin(), rows = a.DirtyEnd() - a.DirtyBegin();
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, a.Size(), rows, GL_RGBA, GL_UNSIGNED_BYTE, expanded(y0, rows));
    }
#else
    if (a.SizeVersion() != atlas_size_version || !mine || a.DirtyBegin() == a.DirtyEnd()) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, a.Size(), a.Size(), 0, GL_RED, GL_UNSIGNED_BYTE, a.Pixels());
    } else {
      int y0 = a.DirtyBegin(), rows = a.DirtyEnd() - a.DirtyBegin();
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, a.Size(), rows, GL_RED, GL_UNSIGNED_BYTE,
                      a.Pixels() + static_cast<size_t>(y0) * a.Size());
    }
#endif
    a.ClearDirty();
    last_atlas_owner = this;
    atlas_version = a.Version();
    atlas_size_version = a.SizeVersion();
  }

  // The lookup inserts an empty entry for an unknown id, and name 0 marks it as not yet made. A
  // changed version replaces the texture instead of updating it, so the sprite may also have
  // changed size.
  GLuint SpriteTexture(const Sprite& s) {
    Texture& t = textures[s.Id()];
    if (t.name == 0 || t.version != s.Version()) {
      if (t.name != 0) glDeleteTextures(1, &t.name);
      t.name = MakeTexture(s.Width(), s.Height(), GL_RGBA8, GL_RGBA, s.Pixels().data());
      t.version = s.Version();
    }
    t.last_used = frame;
    return t.name;
  }

  // Textures of sprites not drawn for a while (their sprite is likely gone) are let go.
  void Purge() {
    // Sweeps only on every 300th frame, so a texture outlives its last use by more than 300
    // frames. One last used in frame 299 goes at frame 600 (gap 301); one last used in frame 300
    // survives that sweep (gap 300) and goes at 900.
    if (frame % 300 != 0) return;
    for (auto it = textures.begin(); it != textures.end();) {
      if (frame - it->second.last_used > 300) {
        glDeleteTextures(1, &it->second.name);
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
  }

  void Release() {
    for (auto& [id, t] : textures) glDeleteTextures(1, &t.name);
    textures.clear();
    GLuint tex[2] = {white, atlas};
    glDeleteTextures(2, tex);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ebo);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
  }
};

// Defined here, as is the destructor, because unique_ptr needs the complete Gl type to delete it
// and the header only declares it.
UiRenderer::UiRenderer() = default;

UiRenderer::~UiRenderer() {
  // GL objects can only be deleted in their own context; otherwise they go with it.
  if (gl_ && !gl_->failed && SDL_GL_GetCurrentContext() == gl_->context) gl_->Release();
}

bool UiRenderer::ContextCurrent() { return SDL_GL_GetCurrentContext() != nullptr; }

// Returns true for an empty list, since nothing had to be drawn, and false without a context or
// after a failed Init.
bool UiRenderer::Draw(const DrawList& list, ScreenSize screen) {
  void* ctx = SDL_GL_GetCurrentContext();
  if (ctx == nullptr) return false;
  if (!gl_ || gl_->context != ctx) {
    gl_ = std::make_unique<Gl>();
    gl_->context = ctx;
    gl_->failed = !gl_->Init();
  }
  if (gl_->failed) return false;
  Gl& g = *gl_;
  // Counted before the empty-list return, so frames without any interface also age the cached
  // sprite textures.
  ++g.frame;
  if (list.Empty()) return true;

  SavedState saved;
  saved.Save();
  GLint vp[4];
  glGetIntegerv(GL_VIEWPORT, vp);

  g.UploadAtlas();
  glUseProgram(g.program);
  glUniform2f(g.u_screen, static_cast<float>(screen.width), static_cast<float>(screen.height));
  glUniform1i(g.u_texture, 0);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  size_t vbytes = list.Vertices().size() * sizeof(UiVertex);
  size_t ibytes = list.Indices().size() * sizeof(uint32_t);
  // Buffers grow and are then re-filled in place, frame after frame.
  if (vbytes > g.vbo_capacity) {
    // At least doubling keeps reallocation rare: with 1000 bytes allocated, a need of 1200 gives
    // 2000, and a need of 5000 gives 5000.
    g.vbo_capacity = std::max(vbytes, g.vbo_capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vbo_capacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), list.Vertices().data());
  if (ibytes > g.ebo_capacity) {
    g.ebo_capacity = std::max(ibytes, g.ebo_capacity * 2);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.ebo_capacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), list.Indices().data());

  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Colour is blended by source alpha, but alpha itself accumulates as coverage. Half-opaque over
  // a target alpha of 0.5 gives 0.5 + 0.5 * 0.5 = 0.75; using the colour factors for alpha too
  // would give only 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_STENCIL_TEST);
  glActiveTexture(GL_TEXTURE0);

  // Viewport pixels per screen pixel. The vertex shader is scaled by the viewport automatically,
  // but scissor boxes are in framebuffer pixels and need it done by hand. The lower bound of 1
  // avoids dividing by zero.
  const float sx = static_cast<float>(vp[2]) / static_cast<float>(std::max(screen.width, 1));
  const float sy = static_cast<float>(vp[3]) / static_cast<float>(std::max(screen.height, 1));
  for (const UiBatch& b : list.Batches()) {
    if (b.index_count == 0) continue;
    // A sprite batch without a sprite falls back to the white pixel and shows its vertex colours
    // alone.
    GLuint tex = b.texture == TextureKind::Glyphs                  ? g.atlas
                 : (b.texture == TextureKind::Sprite && b.sprite) ? g.SpriteTexture(*b.sprite)
                                                                  : g.white;
    glBindTexture(GL_TEXTURE_2D, tex);
    if (b.clipped) {
      glEnable(GL_SCISSOR_TEST);
      // Rounded outwards so that partly covered pixels are kept. With the viewport at x = 100, sx
      // = 0.5 and a clip from 101 to 152, the box runs from 100 + floor(50.5) = 150 to 100 +
      // ceil(76) = 176.
      int x0 = vp[0] + static_cast<int>(std::floor(b.clip.x * sx));
      int y0 = vp[1] + static_cast<int>(std::floor(b.clip.y * sy));
      int x1 = vp[0] + static_cast<int>(std::ceil((b.clip.x + b.clip.width) * sx));
      int y1 = vp[1] + static_cast<int>(std::ceil((b.clip.y + b.clip.height) * sy));
      glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    // With an index buffer bound, the last argument is a byte offset into it, so first_index 6
    // becomes 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.index_count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(b.first_index) * sizeof(uint32_t)));
  }
  // Runs after the batches, when every sprite just drawn already carries the current frame number
  // and cannot be dropped.
  g.Purge();
  saved.Restore();
  return true;
}

}  // namespace platform::ui
