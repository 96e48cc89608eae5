#include "platform/render/gl/GlRenderSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostProcessing.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gl/GlResources.h"
#include "platform/render/gl/GlShaders.h"
#include "platform/render/gl/GlWindow.h"

namespace platform::gl {
namespace {

// The layout must match the attribute pointers Init sets for stream_. Positions are in world
// space, as stream ranges are drawn with an identity model matrix.
struct StreamVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::vec4 color;
};

// What one view is drawn from.
struct View {
  glm::mat4 view{1.0f};
  glm::mat4 proj{1.0f};
  glm::mat4 view_proj{1.0f};
  glm::vec3 eye{0.0f};
  // The camera looks along +z here, while OpenGL's view space looks along -z; the view matrix
  // makes up the difference.
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  glm::vec3 right{1.0f, 0.0f, 0.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};
  bool ortho = false;
  float near_clip = 0.1f;
  float far_clip = 500.0f;
  float fov = 60.0f;
  float ortho_size = 5.0f;
  float aspect = 1.0f;
  ClearMode clear = ClearMode::Sky;
  glm::vec4 background{0.0f};
  // Null when the world has no main camera; the other fields then describe a view from the origin.
  const Camera* camera = nullptr;
};

// Six planes facing inwards, taken from a view-projection matrix. It serves both the camera's view
// and the sun's shadow box.
struct Frustum {
  std::array<glm::vec4, 6> planes;
  static Frustum From(const glm::mat4& m) {
    Frustum f;
    // glm stores columns, so after the transpose t[i] is row i. A point is inside when -w <= x <=
    // w, which is row 3 plus or minus row 0 being at least zero; y and z work alike.
    glm::mat4 t = glm::transpose(m);
    f.planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // With unit normals the plane equation gives a true distance, which Sphere can compare with a
    // radius.
    for (glm::vec4& p : f.planes) p /= glm::length(glm::vec3(p));
    return f;
  }
  // Rejects a sphere that lies wholly behind one plane. One near a corner may pass though it is
  // outside, which costs a draw call but loses nothing visible.
  bool Sphere(glm::vec3 c, float r) const {
    for (const glm::vec4& p : planes)
      if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

// One mesh of the view being drawn. The raw pointers are gathered anew for each view. `caster` and
// `visible` are separate because an object off screen can still throw a shadow into the picture.
struct MeshItem {
  const MeshRenderer* renderer;
  const Material* material;
  const Mesh* mesh;
  glm::mat4 model;
  glm::vec3 center;
  float radius;
  float distance;
  bool caster;
  bool visible;
};

// A transparent thing: a mesh item, or a range of the frame's stream of line and particle quads.
struct TransparentItem {
  // Lower orders draw first; distance decides within the same order, farthest first.
  int order;
  float distance;
  const Material* material;
  int mesh_item;  // -1 for a stream range
  // Counted in indices from the start of stream_indices_, not in bytes.
  uint32_t first;
  uint32_t count;
};

// Collects what a layer draws into one vertex list and one index list, cut into batches wherever
// the picture or the clip changes. DrawOverlays then uploads the lists once per layer and issues
// one draw per batch.
class GlOverlay final : public OverlayCanvas {
 public:
  struct Batch {
    const Texture* texture;  // nullptr with `image`: white
    bool has_image;
    OverlayImage image;
    bool clipped;
    ScreenRect clip;
    uint32_t first;
    uint32_t count;
  };
  // The clip is dropped too, so one layer's clip cannot carry over to the next. Clearing the
  // vectors keeps their memory.
  void Begin() {
    vertices.clear();
    indices.clear();
    batches.clear();
    clip_.reset();
  }
  void DrawTriangles(const OverlayVertex* v, size_t vn, const uint32_t* idx, size_t in, const Texture* texture) override {
    Add(v, vn, idx, in, texture, nullptr);
  }
  void DrawTriangles(const OverlayVertex* v, size_t vn, const uint32_t* idx, size_t in,
                     const OverlayImage& image) override {
    // An image without pixels or size still draws its triangles, in plain white.
    if (!image.rgba || image.width <= 0 || image.height <= 0) return Add(v, vn, idx, in, nullptr, nullptr);
    Add(v, vn, idx, in, nullptr, &image);
  }
  // Applies to triangles added from now on; earlier batches hold their own copy.
  void SetClip(std::optional<ScreenRect> clip) override { clip_ = clip; }

  std::vector<OverlayVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<Batch> batches;

 private:
  void Add(const OverlayVertex* v, size_t vn, const uint32_t* idx, size_t in, const Texture* texture,
           const OverlayImage* image) {
    if (!v || !idx || vn == 0 || in < 3) return;
    uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), v, v + vn);
    uint32_t first = static_cast<uint32_t>(indices.size());
    // Leftover indices that make no whole triangle are dropped: 8 indices draw 6.
    size_t whole = in - in % 3;
    uint32_t last = static_cast<uint32_t>(vn - 1);
    // Indices are relative to this call's vertices and get shifted to the shared list. One out of
    // range is pulled to the last vertex (index 9 of 4 becomes 3), so it cannot reach another
    // call's vertices.
    for (size_t i = 0; i < whole; ++i) indices.push_back(base + std::min(idx[i], last));
    bool clipped = clip_.has_value();
    ScreenRect c = clip_.value_or(ScreenRect{});
    if (!batches.empty()) {
      Batch& b = batches.back();
      // Images count as the same by id and version, not by their pixel pointer.
      bool same_source = image ? (b.has_image && b.image.id == image->id && b.image.version == image->version)
                               : (!b.has_image && b.texture == texture);
      // Merging looks at the last batch alone, because joining an earlier one would change what
      // lies on top of what.
      if (same_source && b.clipped == clipped && (!clipped || (b.clip.min == c.min && b.clip.max == c.max)) &&
          b.first + b.count == first) {
        b.count += static_cast<uint32_t>(whole);
        return;
      }
    }
    batches.push_back({texture, image != nullptr, image ? *image : OverlayImage{}, clipped, c, first,
                       static_cast<uint32_t>(whole)});
  }
  std::optional<ScreenRect> clip_;
};

// A dynamic vertex and index buffer that grows as needed and is refilled every frame.
struct StreamBuffer {
  GLuint vao = 0, vbo = 0, ibo = 0;
  size_t vbo_bytes = 0, ibo_bytes = 0;
  // The buffer's vertex array must be bound before the call: binding the index buffer is recorded
  // in whichever vertex array is current.
  void Upload(const void* v, size_t vbytes, const void* i, size_t ibytes) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    if (vbytes > vbo_bytes) {
      // At least doubles, so a slowly growing scene seldom reallocates: with room for 1000 bytes,
      // 1100 gives 2000 and 5000 gives 5000.
      vbo_bytes = std::max(vbytes, vbo_bytes * 2);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbo_bytes), nullptr, GL_STREAM_DRAW);
    }
    if (vbytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), v);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    if (ibytes > ibo_bytes) {
      ibo_bytes = std::max(ibytes, ibo_bytes * 2);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ibo_bytes), nullptr, GL_STREAM_DRAW);
    }
    if (ibytes) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), i);
  }
  void Release() {
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ibo) glDeleteBuffers(1, &ibo);
    // Zeroed ids make a second Release do nothing.
    vao = vbo = ibo = 0;
    vbo_bytes = ibo_bytes = 0;
  }
};

glm::vec3 Rgb(glm::vec4 c) { return glm::vec3(c); }

class GlRenderSystem final : public RenderSystem {
 public:
  GlRenderSystem(std::unique_ptr<GlWindow> window, const RenderSystemOptions& options)
      : window_(std::move(window)), options_(options), cache_(state_) {}
  ~GlRenderSystem() override;

  bool Init(std::string& error);
  const char* BackendName() const override { return "gl"; }
  void SetDescription(std::string d) { description_ = std::move(d); }
  void BeforeInput(World& world) override { window_->PumpEvents(world); }
  glm::ivec2 DrawableSize() const override { return window_->DrawableSize(); }
  std::shared_ptr<Texture> Capture(World& world, int width, int height) override;
  void Finish() override {
    window_->MakeCurrent();
    glFinish();
  }

 protected:
  void DrawFrame(World& world) override;

 private:
  const ColorTarget* DrawView(World& world, FrameTargets& targets, bool main, RenderStats& stats);
  View MakeView(World& world, float aspect);
  void Gather(World& world, const View& v, const SunState& sun);
  void DrawShadows(const View& v, const SunState& sun, RenderStats& stats);
  void DrawSky(const View& v, const SunState& sun);
  void BeginProgram(const Program& p, const View& v, const SunState& sun);
  void ApplyMaterial(const Program& p, const Material& m);
  void DrawMeshItem(const Program& p, const MeshItem& item, RenderStats& stats);
  void BuildStream(World& world, const View& v);
  void AppendLine(const LineRenderer& line, const View& v);
  void AppendParticles(const ParticleSystem& ps, const View& v);
  void AppendBlobShadows(World& world, const View& v, const Frustum& fr);
  const ColorTarget* PostProcess(FrameTargets& t, const ColorTarget& source, const PostProcessing& pp, bool main,
                                 float aspect, RenderStats& stats);
  const ColorTarget* SmoothEdges(FrameTargets& t, RenderStats& stats);
  void FullscreenPass(const ColorTarget& dst, RenderStats& stats);
  void DrawOverlays(const ColorTarget& target, RenderStats& stats);
  void ReportErrors(const char* where);

  std::unique_ptr<GlWindow> window_;
  RenderSystemOptions options_;
  StateCache state_;
  ResourceCache cache_;
  std::array<Program, static_cast<size_t>(ShaderId::Count)> programs_{};
  std::array<long long, static_cast<size_t>(ShaderId::Count)> program_frame_{};
  long long frame_serial_ = 0;
  GLuint empty_vao_ = 0;
  GLuint shadow_fbo_ = 0, shadow_map_ = 0;
  int shadow_size_ = 0;
  FrameTargets main_;
  FrameTargets capture_;
  const ColorTarget* last_final_ = nullptr;
  int samples_ = 0;
  bool smooth_edges_ = false;  // edge smoothing instead of multisampling
  std::string smooth_error_;
  StreamBuffer stream_;
  StreamBuffer overlay_buffer_;
  GlOverlay overlay_;

  // Per-frame lists, kept between frames so steady frames do not allocate.
  std::vector<MeshItem> items_;
  // Indices into items_, not pointers, since items_ can move while it grows.
  std::vector<int> opaque_;
  std::vector<TransparentItem> transparent_;
  std::vector<StreamVertex> stream_vertices_;
  std::vector<uint32_t> stream_indices_;
  std::vector<glm::vec3> line_points_;

  // Shadow state of the frame.
  bool shadows_on_ = false;
  glm::mat4 shadow_matrix_{1.0f};
  float shadow_texel_ = 0.0f;
  float shadow_strength_ = 0.0f;

  // What the current program was last given, so that repeated values are not sent again. Real
  // receive values lie in 0..1, so -1 forces the next one through.
  const Material* current_material_ = nullptr;
  float current_receive_ = -1.0f;
  int errors_reported_ = 0;
  bool warned_no_camera_ = false;
  // The last lookup name complained about, so a bad one is not logged on each frame.
  std::string warned_lut_;
  std::string post_error_;
};

GlRenderSystem::~GlRenderSystem() {
  // GL deletes need the context, and window_ still exists because members are destroyed after this
  // body. Ids still at zero are skipped, so a system whose Init stopped half way can be destroyed
  // too.
  window_->MakeCurrent();
  cache_.ReleaseAll();
  main_.Release();
  capture_.Release();
  stream_.Release();
  overlay_buffer_.Release();
  for (Program& p : programs_)
    if (p.id) glDeleteProgram(p.id);
  if (empty_vao_) glDeleteVertexArrays(1, &empty_vao_);
  if (shadow_fbo_) glDeleteFramebuffers(1, &shadow_fbo_);
  if (shadow_map_) glDeleteTextures(1, &shadow_map_);
}

bool GlRenderSystem::Init(std::string& error) {
  for (size_t i = 0; i < programs_.size(); ++i) {
    const ShaderSource& src = Source(static_cast<ShaderId>(i));
    // The version line follows the context: GLSL ES 3.00 under OpenGL ES (always in a browser),
    // 3.30 core otherwise.
    GLuint id = BuildProgram(src, ContextIsEs(), error, options_.debug_break_shader == src.name);
    if (!id) return false;
    programs_[i].Init(id);
  }
  GLint max_samples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
  samples_ = std::clamp(options_.msaa, 0, static_cast<int>(max_samples));
  if (samples_ == 1) samples_ = 0;
  // A software rasteriser (Mesa's llvmpipe, the test machines') pays for multisampling about what
  // it pays for the scene itself: there one pass smooths the edges of the finished picture instead.
  const char* gl_renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string name = gl_renderer ? gl_renderer : "";
  if (samples_ > 1 && (name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos)) {
    smooth_edges_ = true;
    samples_ = 0;
  }

  glGenVertexArrays(1, &empty_vao_);
  // Meshes without vertex colours read this constant.
  glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);

  auto make_stream = [](StreamBuffer& b, bool overlay) {
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vbo);
    glGenBuffers(1, &b.ibo);
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    if (overlay) {
      GLsizei s = sizeof(OverlayVertex);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, s, reinterpret_cast<const void*>(offsetof(OverlayVertex, position)));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, s, reinterpret_cast<const void*>(offsetof(OverlayVertex, uv)));
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, s, reinterpret_cast<const void*>(offsetof(OverlayVertex, color)));
    } else {
      GLsizei s = sizeof(StreamVertex);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, s, reinterpret_cast<const void*>(offsetof(StreamVertex, position)));
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, s, reinterpret_cast<const void*>(offsetof(StreamVertex, uv)));
      glEnableVertexAttribArray(3);
      glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, s, reinterpret_cast<const void*>(offsetof(StreamVertex, color)));
    }
    glBindVertexArray(0);
  };
  make_stream(stream_, false);
  make_stream(overlay_buffer_, true);

  shadow_size_ = std::clamp(options_.shadow_map_size, 256, 8192);
  GLint max_tex = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_tex);
  shadow_size_ = std::min(shadow_size_, static_cast<int>(max_tex));
  glGenTextures(1, &shadow_map_);
  glBindTexture(GL_TEXTURE_2D, shadow_map_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadow_size_, shadow_size_, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadow_fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_map_, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::DiagWarning("renderer: the shadow map target is incomplete; drawing without shadows");
    glDeleteFramebuffers(1, &shadow_fbo_);
    shadow_fbo_ = 0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glFrontFace(GL_CW);  // see Primitives.h: cross(b - a, c - a) is the outward normal; views flip z
  glCullFace(GL_BACK);
  glDepthFunc(GL_LEQUAL);
  state_.Reset();

  items_.reserve(1024);
  opaque_.reserve(1024);
  transparent_.reserve(256);
  stream_vertices_.reserve(4096);
  stream_indices_.reserve(6144);
  line_points_.reserve(64);
  overlay_.vertices.reserve(4096);
  overlay_.indices.reserve(6144);
  overlay_.batches.reserve(64);

  GLenum e = glGetError();
  while (glGetError() != GL_NO_ERROR) {
  }
  if (e != GL_NO_ERROR) {
    error = std::string("setting up the renderer raised ") + GlErrorName(e);
    return false;
  }
  return true;
}

void GlRenderSystem::ReportErrors(const char* where) {
  // GL can hold several errors at once, hence the loop. The first ten are logged, the eleventh
  // gives the closing notice, and later ones are drained in silence.
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    if (errors_reported_ < 10)
      Log::DiagError(std::string("renderer: ") + GlErrorName(e) + " while " + where);
    else if (errors_reported_ == 10)
      Log::DiagError("renderer: more GL errors; no longer reporting them");
    ++errors_reported_;
  }
}

// Turns the main camera into the numbers one view needs. Aspect comes from the target, so a
// capture of another shape gets a fitting projection.
View GlRenderSystem::MakeView(World& world, float aspect) {
  View v;
  v.aspect = aspect;
  Camera* cam = Camera::Main(world);
  v.camera = cam;
  if (!cam) {
    if (!warned_no_camera_) {
      // Warns once per spell without a camera; finding one again resets the flag.
      warned_no_camera_ = true;
      Log::DiagWarning("renderer: no enabled camera; drawing the sky from the origin");
    }
    v.proj = glm::perspective(glm::radians(60.0f), aspect, 0.1f, 500.0f);
    glm::mat4 flip(1.0f);
    // Looks along +z from the origin by flipping z, as the scene's cameras do.
    flip[2][2] = -1.0f;
    v.view = flip;
  } else {
    warned_no_camera_ = false;
    const Transform& t = cam->GetTransform();
    v.view = cam->ViewMatrix();
    v.proj = cam->ProjectionMatrix(aspect);
    v.eye = t.Position();
    v.forward = t.Forward();
    v.right = t.Right();
    v.up = t.Up();
    v.ortho = cam->Orthographic();
    v.near_clip = cam->NearClip;
    v.far_clip = cam->FarClip;
    v.fov = cam->FieldOfView;
    v.ortho_size = cam->OrthographicSize;
    v.clear = cam->Clear;
    v.background = cam->BackgroundColor;
  }
  v.view_proj = v.proj * v.view;
  return v;
}

void GlRenderSystem::Gather(World& world, const View& v, const SunState& sun) {
  items_.clear();
  opaque_.clear();
  transparent_.clear();
  Frustum fr = Frustum::From(v.view_proj);
  bool shadows = sun.shadows != ShadowMode::None && shadow_fbo_;
  for (MeshRenderer* r : LiveSet<MeshRenderer>::Items()) {
    if (&r->GetWorld() != &world) continue;
    const std::shared_ptr<Mesh>& mesh = r->GetMesh();
    if (!mesh || mesh->Indices().empty()) continue;
    Bounds b = r->WorldBounds();
    float radius = glm::length(b.extents);
    bool visible = fr.Sphere(b.center, radius);
    bool caster = shadows && r->CastShadows;
    if (!visible && !caster) continue;
    const Material* m = r->SharedMaterial().get();
    items_.push_back({r, m, mesh.get(), r->GetTransform().LocalToWorldMatrix(), b.center, radius,
                      glm::distance(b.center, v.eye), caster, visible});
    if (!visible) continue;
    int index = static_cast<int>(items_.size() - 1);
    if (m->Blend() == BlendMode::Opaque) opaque_.push_back(index);
    else transparent_.push_back({r->SortingOrder, items_.back().distance, m, index, 0, 0});
  }
  // Nearest first: what lies behind fails the depth test before it is shaded. Shading is what a
  // frame costs (a course is large planes over one another); a change of material is cheap.
  std::sort(opaque_.begin(), opaque_.end(), [&](int a, int b) {
    const MeshItem& x = items_[static_cast<size_t>(a)];
    const MeshItem& y = items_[static_cast<size_t>(b)];
    if (x.distance != y.distance) return x.distance < y.distance;
    if (x.material->Shader() != y.material->Shader()) return x.material->Shader() < y.material->Shader();
    return a < b;
  });
}

void GlRenderSystem::DrawShadows(const View& v, const SunState& sun, RenderStats& stats) {
  // Cleared first, so each early return leaves shadows off and DrawMeshItem passes strength 0.
  shadows_on_ = false;
  if (sun.shadows == ShadowMode::None || !shadow_fbo_) return;
  bool any = false;
  for (const MeshItem& it : items_) any = any || it.caster;
  if (!any) return;
  // A sphere around the part of the view that shadows reach: its size does not change as the
  // camera turns, and its centre is snapped to whole shadow-map texels, so shadows never crawl.
  float reach = std::min(std::max(sun.shadow_distance, 1.0f), v.far_clip);
  glm::vec3 centre;
  float radius;
  if (v.ortho) {
    float h = v.ortho_size, w = h * v.aspect;
    float depth = std::min(reach, v.far_clip - v.near_clip);
    centre = v.eye + v.forward * (v.near_clip + depth * 0.5f);
    // Half the diagonal of the visible box. Size 5, aspect 1 and depth 40 give sqrt(25 + 25 + 400)
    // = 21.2, rounded up to 22 below.
    radius = std::sqrt(w * w + h * h + depth * depth * 0.25f);
  } else {
    float tan_h = std::tan(glm::radians(v.fov) * 0.5f);
    float far_h = reach * tan_h, far_w = far_h * v.aspect;
    // The centre along the view axis that minimises the radius over the near and far corners.
    float n = v.near_clip;
    float near_r2 = n * n * tan_h * tan_h * (1.0f + v.aspect * v.aspect);
    float far_r2 = far_h * far_h + far_w * far_w;
    // Sets the distances to a near and a far corner equal and solves for z. With 60 degrees,
    // aspect 1, near 0.1 and reach 50, z is 41.75 and the radius 41.65. For wide views the
    // solution falls past the far end, and the clamp puts the centre there.
    float z = std::clamp((reach * reach + far_r2 - n * n - near_r2) / (2.0f * (reach - n)), n, reach);
    centre = v.eye + v.forward * z;
    radius = std::sqrt((reach - z) * (reach - z) + far_r2);
  }
  // Whole units hide tiny rounding changes in the radius, which would change the texel size and
  // make edges shimmer.
  radius = std::ceil(radius);
  glm::vec3 dir = glm::normalize(sun.direction);
  // lookAt breaks down when the direction is parallel to up, so a near vertical sun uses the z
  // axis.
  glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // A rotation about the origin with no camera position in it, so the texel grid stays fixed while
  // the camera moves.
  glm::mat4 light_view = glm::lookAt(glm::vec3(0.0f), dir, up);
  // World size of one shadow texel: radius 42 on a 2048 map gives 84 / 2048 = 0.041.
  float texel = 2.0f * radius / static_cast<float>(shadow_size_);
  glm::vec3 lc = glm::vec3(light_view * glm::vec4(centre, 1.0f));
  lc.x = std::floor(lc.x / texel) * texel;
  lc.y = std::floor(lc.y / texel) * texel;
  float back = radius + 60.0f;  // casters up to this far towards the sun still cast
  // Light space looks along -z, so depths are -lc.z. The near side reaches `back` towards the sun
  // and may be negative, which an orthographic box allows.
  glm::mat4 light_proj = glm::ortho(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius, -lc.z - back,
                                    -lc.z + radius);
  glm::mat4 light_vp = light_proj * light_view;
  Frustum box = Frustum::From(light_vp);

  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
  glViewport(0, 0, shadow_size_, shadow_size_);
  // Must be on before the clear, because glClear leaves depth alone while depth writes are off.
  state_.DepthWrite(true);
  state_.DepthTest(true);
  state_.Blend(BlendMode::Opaque);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Both sides cast: thin discs and planes have no back to rely on. The offset keeps lit surfaces
  // from shadowing themselves.
  state_.Cull(false);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  const Program& p = programs_[static_cast<size_t>(ShaderId::Shadow)];
  state_.UseProgram(p.id);
  SetUniform(p, U::ViewProj, light_vp);
  for (const MeshItem& it : items_) {
    // The camera's frustum does not count here; a caster matters if it touches the sun's box.
    if (!it.caster || !box.Sphere(it.center, it.radius)) continue;
    GpuMesh& g = cache_.Get(*it.mesh);
    state_.BindVao(g.vao);
    SetUniform(p, U::Model, it.model);
    glDrawElements(GL_TRIANGLES, g.index_count, GL_UNSIGNED_INT, nullptr);
    ++stats.draw_calls;
    ++stats.shadow_draw_calls;
    stats.triangles += g.index_count / 3;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  // Maps clip space -1..1 to texture space 0..1 on all three axes: half the value plus a half.
  glm::mat4 bias(0.5f);
  bias[3] = glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
  shadow_matrix_ = bias * light_vp;
  shadow_texel_ = 1.0f / static_cast<float>(shadow_size_);
  shadow_strength_ = std::clamp(sun.shadow_strength, 0.0f, 1.0f) * (sun.shadows == ShadowMode::Hard ? 1.0f : 1.0f);
  if (sun.shadows == ShadowMode::Hard) shadow_texel_ *= 0.35f;
  // Set last, once the map and the values that go with it are ready.
  shadows_on_ = true;
}

// Makes a program current and gives it the uniforms that hold for the whole view. `p` must be an
// element of programs_, as its index is found by pointer subtraction.
void GlRenderSystem::BeginProgram(const Program& p, const View& v, const SunState& sun) {
  state_.UseProgram(p.id);
  size_t index = static_cast<size_t>(&p - programs_.data());
  // Uniforms belong to a program, so what the previous one was given says nothing about this one.
  current_material_ = nullptr;
  current_receive_ = -1.0f;
  // The view's uniforms are already there when the program returns within the same view, for
  // instance between transparent items.
  if (program_frame_[index] == frame_serial_) return;
  program_frame_[index] = frame_serial_;
  SetUniform(p, U::ViewProj, v.view_proj);
  SetUniform(p, U::CameraPos, v.eye);
  SetUniform(p, U::SunDir, glm::normalize(sun.direction));
  SetUniform(p, U::SunColor, sun.color);
  SetUniform(p, U::AmbientTop, RenderSettings::AmbientTop());
  SetUniform(p, U::AmbientHorizon, RenderSettings::AmbientHorizon());
  SetUniform(p, U::AmbientBottom, RenderSettings::AmbientBottom());
  SetUniform(p, U::ShadowMatrix, shadow_matrix_);
  SetUniform(p, U::ShadowTexel, shadow_texel_);
  const FogSettings& fog = RenderSettings::Fog();
  SetUniform(p, U::FogColor, Rgb(fog.color));
  // The first component is the fog mode, 0 for none. ApplyMaterial writes the same uniform again
  // for each material.
  SetUniform(p, U::Fog, glm::vec4(fog.enabled ? static_cast<float>(fog.mode) : 0.0f, fog.start, fog.end, fog.density));
}

void GlRenderSystem::ApplyMaterial(const Program& p, const Material& m) {
  if (current_material_ == &m) return;
  current_material_ = &m;
  SetUniform(p, U::Color, m.Color());
  SetUniform(p, U::Emission, glm::vec3(m.GetColor("_EmissionColor")));
  const float smoothness = std::clamp(m.GetFloat("_Smoothness", 0.3f), 0.0f, 1.0f);
  SetUniform(p, U::Smoothness, smoothness);
  SetUniform(p, U::SpecPower, std::exp2(9.0f * smoothness + 2.0f));
  SetUniform(p, U::Textured, m.MainTexture() ? 1.0f : 0.0f);
  SetUniform(p, U::Rim, std::clamp(m.GetFloat("_RimStrength", 0.12f), 0.0f, 1.0f));
  glm::vec2 s = m.MainTextureScale(), o = m.MainTextureOffset();
  SetUniform(p, U::UvSt, glm::vec4(s, o));
  const FogSettings& fog = RenderSettings::Fog();
  SetUniform(p, U::Fog,
             glm::vec4(fog.enabled && m.FogEnabled() ? static_cast<float>(fog.mode) : 0.0f, fog.start, fog.end, fog.density));
  state_.BindTexture(0, cache_.Get(m.MainTexture().get()));
  state_.Blend(m.Blend());
  state_.Cull(!m.DoubleSided());
}

// Draws one mesh with the current program, so BeginProgram must have run. Strength 0 means no
// shadow falls on it, either by its own choice or because this view has none.
void GlRenderSystem::DrawMeshItem(const Program& p, const MeshItem& it, RenderStats& stats) {
  ApplyMaterial(p, *it.material);
  float receive = shadows_on_ && it.renderer->ReceiveShadows ? shadow_strength_ : 0.0f;
  if (receive != current_receive_) {
    current_receive_ = receive;
    SetUniform(p, U::ShadowStrength, receive);
  }
  GpuMesh& g = cache_.Get(*it.mesh);
  state_.BindVao(g.vao);
  SetUniform(p, U::Model, it.model);
  // Keeps normals at right angles to the surface under uneven scale: stretching x by 2 scales the
  // normal's x by 0.5.
  SetUniform(p, U::NormalMatrix, glm::transpose(glm::inverse(glm::mat3(it.model))));
  glDrawElements(GL_TRIANGLES, g.index_count, GL_UNSIGNED_INT, nullptr);
  ++stats.draw_calls;
  ++stats.objects;
  stats.triangles += g.index_count / 3;
}

void GlRenderSystem::DrawSky(const View& v, const SunState& sun) {
  const std::shared_ptr<Material>& chosen = RenderSettings::Skybox();
  const Material* sky = chosen.get();
  if (sky && sky->Shader() != ShaderKind::SkyGradient && sky->Shader() != ShaderKind::SkyTexture) sky = nullptr;
  if (!sky) sky = DefaultSkyMaterial().get();
  const Program& p = programs_[static_cast<size_t>(ShaderId::Sky)];
  state_.UseProgram(p.id);
  state_.DepthTest(true);
  state_.DepthWrite(false);
  state_.Blend(BlendMode::Opaque);
  state_.Cull(false);
  state_.BindVao(empty_vao_);
  SetUniform(p, U::InvViewProj, glm::inverse(v.view_proj));
  bool textured = sky->Shader() == ShaderKind::SkyTexture && sky->MainTexture();
  SetUniform(p, U::Mode, textured ? 1 : 0);
  SetUniform(p, U::Top, Rgb(sky->GetColor("_TopColor", {0.36f, 0.62f, 0.95f, 1})));
  SetUniform(p, U::Horizon, Rgb(sky->GetColor("_HorizonColor", {0.86f, 0.93f, 1.0f, 1})));
  SetUniform(p, U::Bottom, Rgb(sky->GetColor("_BottomColor", {0.93f, 0.90f, 0.96f, 1})));
  SetUniform(p, U::SunDir, glm::normalize(sun.direction));
  SetUniform(p, U::SunColor, sun.color);
  SetUniform(p, U::SunSize, sky->GetFloat("_SunSize", 0.0f));
  SetUniform(p, U::Tint, sky->Color());
  state_.BindTexture(0, cache_.Get(textured ? sky->MainTexture().get() : nullptr));
  const FogSettings& fog = RenderSettings::Fog();
  SetUniform(p, U::FogColor, Rgb(fog.color));
  SetUniform(p, U::FogAmount, fog.enabled ? 0.85f : 0.0f);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  state_.DepthWrite(true);
}

// Turns a line into a ribbon of quads in the stream and lists it as one transparent item. The
// caller has checked that it has at least two points.
void GlRenderSystem::AppendLine(const LineRenderer& line, const View& v) {
  const Transform& tr = line.GetTransform();
  line_points_.clear();
  for (const glm::vec3& p : line.Positions) line_points_.push_back(line.UseWorldSpace ? p : tr.TransformPoint(p));
  size_t n = line_points_.size();
  float total = 0.0f;
  for (size_t i = 1; i < n; ++i) total += glm::distance(line_points_[i - 1], line_points_[i]);
  // A line whose points all coincide has nothing to show, and dividing by `total` below would
  // fail.
  if (total <= 1e-6f) return;
  uint32_t base = static_cast<uint32_t>(stream_vertices_.size());
  uint32_t first = static_cast<uint32_t>(stream_indices_.size());
  glm::vec3 plane_up = tr.Up();
  float along = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    if (i > 0) along += glm::distance(line_points_[i - 1], line_points_[i]);
    // The direction at a point runs from its previous to its next neighbour, which smooths
    // corners; an end point stands in for its missing neighbour.
    glm::vec3 a = line_points_[i > 0 ? i - 1 : i], b = line_points_[i + 1 < n ? i + 1 : i];
    glm::vec3 tangent = b - a;
    float tl = glm::length(tangent);
    // Neighbours at the same place give no direction, so the view's right is used instead of
    // dividing by zero.
    tangent = tl > 1e-7f ? tangent / tl : v.right;
    // The way the ribbon faces: along the object's up when flat, else towards the camera. In an
    // orthographic view that is one direction for all points, otherwise it is worked out per
    // point.
    glm::vec3 normal = line.Alignment == LineAlignment::Flat ? plane_up
                       : v.ortho                            ? -v.forward
                                                            : v.eye - line_points_[i];
    glm::vec3 side = glm::cross(normal, tangent);
    float sl = glm::length(side);
    // The cross product vanishes when the line runs straight at the viewer; the view's up gives it
    // some width.
    side = sl > 1e-7f ? side / sl : v.up;
    float t = along / total;
    float half = line.WidthAt(t) * 0.5f;
    glm::vec4 color = glm::mix(line.StartColor, line.EndColor, t);
    // Tiling counts u in world units, so the texture repeats with length; otherwise u runs from 0
    // to 1 over the line.
    float u = line.TextureMode == LineTextureMode::Tile ? along : t;
    stream_vertices_.push_back({line_points_[i] - side * half, {u, 0.0f}, color});
    stream_vertices_.push_back({line_points_[i] + side * half, {u, 1.0f}, color});
  }
  for (uint32_t i = 0; i + 1 < n; ++i) {
    // Each point owns two vertices, so segment i joins pairs i and i + 1. Three points give 6
    // vertices and 12 indices.
    uint32_t k = base + i * 2;
    stream_indices_.insert(stream_indices_.end(), {k, k + 2, k + 1, k + 1, k + 2, k + 3});
  }
  Bounds b = line.WorldBounds();
  transparent_.push_back({line.SortingOrder, glm::distance(b.center, v.eye), line.SharedMaterial().get(), -1, first,
                          static_cast<uint32_t>(stream_indices_.size()) - first});
}

// Adds one camera-facing quad per particle and a single transparent item for the whole system, so
// its particles keep their list order among themselves.
void GlRenderSystem::AppendParticles(const ParticleSystem& ps, const View& v) {
  const std::vector<Particle>& particles = ps.Particles();
  if (particles.empty()) return;
  // Particles may be simulated in the object's own space; this matrix brings them to world space.
  glm::mat4 m = ps.SimulationToWorld();
  uint32_t first = static_cast<uint32_t>(stream_indices_.size());
  glm::vec3 sum(0.0f);
  for (const Particle& p : particles) {
    glm::vec3 w = glm::vec3(m * glm::vec4(p.position, 1.0f));
    sum += w;
    float half = ps.CurrentSize(p) * 0.5f;
    glm::vec4 c = ps.CurrentColor(p);
    float a = glm::radians(p.rotation);
    float cs = std::cos(a), sn = std::sin(a);
    // The view's right and up axes turned by the particle's angle and scaled to half its size. At
    // 90 degrees rx points up and ry points left.
    glm::vec3 rx = (v.right * cs + v.up * sn) * half;
    glm::vec3 ry = (-v.right * sn + v.up * cs) * half;
    uint32_t k = static_cast<uint32_t>(stream_vertices_.size());
    stream_vertices_.push_back({w - rx - ry, {0, 0}, c});
    stream_vertices_.push_back({w + rx - ry, {1, 0}, c});
    stream_vertices_.push_back({w + rx + ry, {1, 1}, c});
    stream_vertices_.push_back({w - rx + ry, {0, 1}, c});
    stream_indices_.insert(stream_indices_.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
  }
  // The mean position stands for the system when transparent things are sorted; the list is not
  // empty here.
  glm::vec3 centre = sum / static_cast<float>(particles.size());
  transparent_.push_back({ps.SortingOrder, glm::distance(centre, v.eye), ps.SharedMaterial().get(), -1, first,
                          static_cast<uint32_t>(stream_indices_.size()) - first});
}

void GlRenderSystem::AppendBlobShadows(World& world, const View& v, const Frustum& fr) {
  const std::vector<BlobShadow*>& blobs = LiveSet<BlobShadow>::Items();
  if (blobs.empty()) return;
  uint32_t first = static_cast<uint32_t>(stream_indices_.size());
  for (const BlobShadow* b : blobs) {
    if (&b->GetWorld() != &world) continue;
    const Transform& t = b->GetTransform();
    glm::vec3 p = t.Position();
    float height = p.y - b->GroundHeight;
    // Slightly below the ground is tolerated; anything deeper gets no spot.
    if (height < -0.05f) continue;
    // Fades evenly with height: FadeHeight 2 at height 0.5 leaves 0.75. Zero or less switches
    // fading off.
    float fade = b->FadeHeight > 0.0f ? std::clamp(1.0f - height / b->FadeHeight, 0.0f, 1.0f) : 1.0f;
    float alpha = std::clamp(b->Opacity, 0.0f, 1.0f) * fade;
    glm::vec3 s = t.LossyScale();
    // The larger horizontal scale keeps the spot round, and abs copes with mirrored objects.
    float half = b->Size * 0.5f * std::max(std::abs(s.x), std::abs(s.z));
    // Lifted a hair above the ground so it never fights the ground's depth.
    glm::vec3 c(p.x, b->GroundHeight + 0.004f, p.z);
    // A corner of the square lies 1.414 halves from the centre, so 1.5 covers it.
    if (alpha <= 0.0f || half <= 0.0f || !fr.Sphere(c, half * 1.5f)) continue;
    glm::vec4 color(1.0f, 1.0f, 1.0f, alpha);
    uint32_t k = static_cast<uint32_t>(stream_vertices_.size());
    // The quad lies flat in the ground plane instead of facing the camera.
    stream_vertices_.push_back({c + glm::vec3(-half, 0, -half), {0, 0}, color});
    stream_vertices_.push_back({c + glm::vec3(half, 0, -half), {1, 0}, color});
    stream_vertices_.push_back({c + glm::vec3(half, 0, half), {1, 1}, color});
    stream_vertices_.push_back({c + glm::vec3(-half, 0, half), {0, 1}, color});
    stream_indices_.insert(stream_indices_.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
  }
  uint32_t count = static_cast<uint32_t>(stream_indices_.size()) - first;
  // One draw for them all, before every other transparent thing: they lie on the ground.
  if (count) transparent_.push_back({-1000000, 0.0f, DefaultBlobShadowMaterial().get(), -1, first, count});
  (void)v;
}

// Rebuilds the shared geometry for this view and uploads it once. Ribbons and particles face the
// camera, so a stream made for one view does not fit another.
void GlRenderSystem::BuildStream(World& world, const View& v) {
  stream_vertices_.clear();
  stream_indices_.clear();
  Frustum fr = Frustum::From(v.view_proj);
  for (LineRenderer* l : LiveSet<LineRenderer>::Items()) {
    if (&l->GetWorld() != &world || l->PositionCount() < 2) continue;
    Bounds b = l->WorldBounds();
    if (fr.Sphere(b.center, glm::length(b.extents))) AppendLine(*l, v);
  }
  // Particle systems are not tested against the view; having particles is enough.
  for (ParticleSystem* p : LiveSet<ParticleSystem>::Items())
    if (&p->GetWorld() == &world && p->ParticleCount() > 0) AppendParticles(*p, v);
  AppendBlobShadows(world, v, fr);
  if (!stream_indices_.empty()) {
    // The vertex array comes first, since Upload's index binding attaches to it.
    state_.BindVao(stream_.vao);
    stream_.Upload(stream_vertices_.data(), stream_vertices_.size() * sizeof(StreamVertex), stream_indices_.data(),
                   stream_indices_.size() * sizeof(uint32_t));
  }
}

// Draws one screen-covering triangle into `dst`. The caller sets program, textures and uniforms
// first, and must not have `dst` bound as a source.
void GlRenderSystem::FullscreenPass(const ColorTarget& dst, RenderStats& stats) {
  glBindFramebuffer(GL_FRAMEBUFFER, dst.fbo);
  glViewport(0, 0, dst.width, dst.height);
  state_.BindVao(empty_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.draw_calls;
  ++stats.post_passes;
}

const ColorTarget* GlRenderSystem::SmoothEdges(FrameTargets& t, RenderStats& stats) {
  std::string error;
  if (!t.EnsureSmoothed(error)) {
    if (smooth_error_ != error) {
      smooth_error_ = error;
      Log::DiagError("renderer: " + error + "; drawing without edge smoothing");
    }
    return &t.scene;
  }
  state_.ForgetBindings();
  state_.DepthTest(false);
  state_.DepthWrite(false);
  state_.Blend(BlendMode::Opaque);
  state_.Cull(false);
  const Program& p = programs_[static_cast<size_t>(ShaderId::Smooth)];
  state_.UseProgram(p.id);
  state_.BindTexture(0, t.scene.texture);
  SetUniform(p, U::Step, glm::vec2(1.0f / static_cast<float>(t.width), 1.0f / static_cast<float>(t.height)));
  FullscreenPass(t.smoothed, stats);
  return &t.smoothed;
}

const ColorTarget* GlRenderSystem::PostProcess(FrameTargets& t, const ColorTarget& source, const PostProcessing& pp,
                                                bool main, float aspect, RenderStats& stats) {
  std::string error;
  if (!t.EnsurePost(error)) {
    if (post_error_ != error) {
      post_error_ = error;
      Log::DiagError("renderer: " + error + "; drawing without post-processing");
    }
    return &source;
  }
  state_.ForgetBindings();
  state_.DepthTest(false);
  state_.DepthWrite(false);
  state_.Blend(BlendMode::Opaque);
  state_.Cull(false);
  const ColorTarget* current = &source;
  auto other = [&](const ColorTarget* c) { return c == &t.post_a ? &t.post_b : &t.post_a; };

  if (main && pp.MotionBlurEnabled && pp.MotionBlurAmount > 0.0f) {
    const Program& p = programs_[static_cast<size_t>(ShaderId::Motion)];
    state_.UseProgram(p.id);
    ColorTarget& prev = t.history[t.history_index];
    ColorTarget& next = t.history[1 - t.history_index];
    state_.BindTexture(0, current->texture);
    state_.BindTexture(1, t.history_valid ? prev.texture : current->texture);
    SetUniform(p, U::Amount, std::clamp(pp.MotionBlurAmount, 0.0f, 1.0f) * 0.92f);
    FullscreenPass(next, stats);
    t.history_index = 1 - t.history_index;
    t.history_valid = true;
    current = &next;
  } else if (main) {
    t.history_valid = false;
  }
  const Program& blur = programs_[static_cast<size_t>(ShaderId::Blur)];
  if (pp.BlurEnabled && pp.BlurAmount > 0.0f) {
    float px = std::clamp(pp.BlurAmount, 0.0f, 1.0f) * 0.01f * static_cast<float>(t.height) / 3.2f;
    state_.UseProgram(blur.id);
    const ColorTarget* a = other(current);
    state_.BindTexture(0, current->texture);
    SetUniform(blur, U::Step, glm::vec2(px / static_cast<float>(t.width), 0.0f));
    FullscreenPass(*a, stats);
    const ColorTarget* b = other(a);
    state_.BindTexture(0, a->texture);
    SetUniform(blur, U::Step, glm::vec2(0.0f, px / static_cast<float>(t.height)));
    FullscreenPass(*b, stats);
    current = b;
  }
  bool bloom = pp.BloomEnabled && pp.BloomIntensity > 0.0f;
  if (bloom) {
    const Program& bright = programs_[static_cast<size_t>(ShaderId::Bright)];
    state_.UseProgram(bright.id);
    state_.BindTexture(0, current->texture);
    SetUniform(bright, U::Threshold, std::clamp(pp.BloomThreshold, 0.0f, 1.0f));
    FullscreenPass(t.bloom_a, stats);
    state_.UseProgram(blur.id);
    for (int i = 0; i < 2; ++i) {
      float s = 1.0f + static_cast<float>(i) * 1.5f;
      state_.BindTexture(0, t.bloom_a.texture);
      SetUniform(blur, U::Step, glm::vec2(s / static_cast<float>(t.bloom_a.width), 0.0f));
      FullscreenPass(t.bloom_b, stats);
      state_.BindTexture(0, t.bloom_b.texture);
      SetUniform(blur, U::Step, glm::vec2(0.0f, s / static_cast<float>(t.bloom_a.height)));
      FullscreenPass(t.bloom_a, stats);
    }
  }
  const Texture* lut = nullptr;
  if (pp.ColorLookupEnabled && pp.ColorLookupAmount > 0.0f && !pp.ColorLookupTexture.empty()) {
    std::shared_ptr<Texture> found = Textures::Find(pp.ColorLookupTexture);
    if (!found || found->Width() != found->Height() * found->Height()) {
      if (warned_lut_ != pp.ColorLookupTexture) {
        warned_lut_ = pp.ColorLookupTexture;
        Log::DiagError("PostProcessing: colour lookup '" + pp.ColorLookupTexture +
                       (found ? "' is not a strip of N slices of N x N" : "' is not a loaded texture") +
                       "; drawing without it");
      }
    } else {
      lut = found.get();
    }
  }
  const Program& c = programs_[static_cast<size_t>(ShaderId::Composite)];
  state_.UseProgram(c.id);
  state_.BindTexture(0, current->texture);
  state_.BindTexture(1, bloom ? t.bloom_a.texture : current->texture);
  state_.BindTexture(2, lut ? cache_.Get(lut) : current->texture);
  SetUniform(c, U::BloomIntensity, bloom ? pp.BloomIntensity : 0.0f);
  SetUniform(c, U::LutAmount, lut ? std::clamp(pp.ColorLookupAmount, 0.0f, 1.0f) : 0.0f);
  SetUniform(c, U::LutSize, lut ? static_cast<float>(lut->Height()) : 16.0f);
  SetUniform(c, U::Lens, pp.LensDistortionEnabled ? std::clamp(pp.LensDistortionAmount, -1.0f, 1.0f) : 0.0f);
  SetUniform(c, U::Aspect, aspect);
  SetUniform(c, U::Vignette, pp.VignetteEnabled ? std::clamp(pp.VignetteAmount, 0.0f, 1.0f) : 0.0f);
  const ColorTarget* out = current == &t.post_a ? &t.post_b : &t.post_a;
  FullscreenPass(*out, stats);
  return out;
}

const ColorTarget* GlRenderSystem::DrawView(World& world, FrameTargets& t, bool main, RenderStats& stats) {
  ++frame_serial_;
  float aspect = static_cast<float>(t.width) / static_cast<float>(std::max(1, t.height));
  View v = MakeView(world, aspect);
  SunState sun = CurrentSun(world);
  Gather(world, v, sun);
  DrawShadows(v, sun, stats);

  glBindFramebuffer(GL_FRAMEBUFFER, t.SceneFbo());
  glViewport(0, 0, t.width, t.height);
  state_.DepthWrite(true);
  if (v.clear == ClearMode::Sky) {
    glClear(GL_DEPTH_BUFFER_BIT);  // the sky, drawn after the opaque meshes, covers the rest
  } else {
    glm::vec4 bg = v.background;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  state_.BindTexture(1, shadow_map_);

  // Opaque meshes, nearest first.
  state_.DepthTest(true);
  state_.DepthWrite(true);
  const Program* current = nullptr;
  for (int index : opaque_) {
    const MeshItem& it = items_[static_cast<size_t>(index)];
    const Program& p = programs_[static_cast<size_t>(it.material->Shader() == ShaderKind::Lit ? ShaderId::Lit : ShaderId::Unlit)];
    if (&p != current) {
      BeginProgram(p, v, sun);
      current = &p;
    }
    DrawMeshItem(p, it, stats);
  }

  if (v.clear == ClearMode::Sky) {
    DrawSky(v, sun);
    ++stats.draw_calls;
  }

  // Transparent meshes, lines and particles, back to front.
  BuildStream(world, v);
  std::sort(transparent_.begin(), transparent_.end(), [](const TransparentItem& a, const TransparentItem& b) {
    if (a.order != b.order) return a.order < b.order;
    return a.distance > b.distance;
  });
  state_.DepthWrite(false);
  current = nullptr;
  for (const TransparentItem& tr : transparent_) {
    if (tr.mesh_item >= 0) {
      const MeshItem& it = items_[static_cast<size_t>(tr.mesh_item)];
      const Program& p = programs_[static_cast<size_t>(it.material->Shader() == ShaderKind::Lit ? ShaderId::Lit : ShaderId::Unlit)];
      if (&p != current) {
        BeginProgram(p, v, sun);
        current = &p;
      }
      DrawMeshItem(p, it, stats);
      continue;
    }
    const Program& p = programs_[static_cast<size_t>(ShaderId::Unlit)];
    if (&p != current) {
      BeginProgram(p, v, sun);
      current = &p;
    }
    ApplyMaterial(p, *tr.material);
    state_.Cull(false);
    state_.BindVao(stream_.vao);
    SetUniform(p, U::Model, glm::mat4(1.0f));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(tr.count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(tr.first) * sizeof(uint32_t)));
    ++stats.draw_calls;
    stats.triangles += static_cast<int>(tr.count / 3);
  }
  for (LineRenderer* l : LiveSet<LineRenderer>::Items())
    if (&l->GetWorld() == &world && l->PositionCount() >= 2) ++stats.lines;
  for (ParticleSystem* ps : LiveSet<ParticleSystem>::Items())
    if (&ps->GetWorld() == &world) stats.particles += ps->ParticleCount();
  state_.DepthWrite(true);

  if (t.msaa_fbo) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.msaa_fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.scene.fbo);
    glBlitFramebuffer(0, 0, t.width, t.height, 0, 0, t.width, t.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  const ColorTarget* drawn = smooth_edges_ && !t.msaa_fbo ? SmoothEdges(t, stats) : &t.scene;
  const PostProcessing* pp = v.camera ? v.camera->GetSceneObject().GetComponent<PostProcessing>() : nullptr;
  if (pp && pp->IsActiveAndEnabled() && pp->AnyActive()) return PostProcess(t, *drawn, *pp, main, aspect, stats);
  if (main) t.history_valid = false;
  return drawn;
}

// Lets each layer fill the canvas, then draws its batches over the finished picture, later layers
// on top. Positions are in logical pixels, so a capture of another size shows the same layout.
void GlRenderSystem::DrawOverlays(const ColorTarget& target, RenderStats& stats) {
  if (Overlays().empty()) return;
  ScreenSize screen = Input::Screen();
  // Target pixels per logical pixel. The scissor needs them because it counts in target pixels,
  // while vertices are scaled through the Screen uniform.
  float sx = static_cast<float>(target.width) / static_cast<float>(std::max(1, screen.width));
  float sy = static_cast<float>(target.height) / static_cast<float>(std::max(1, screen.height));
  for (OverlayLayer* layer : Overlays()) {
    // A layer may draw with GL itself: the target is bound and the viewport is the whole screen.
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(0, 0, target.width, target.height);
    overlay_.Begin();
    layer->DrawOverlay(overlay_);
    // Whatever it changed directly is unknown to the cache now.
    state_.Reset();
    if (overlay_.batches.empty()) continue;
    // Bound again because the layer may have left another target.
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(0, 0, target.width, target.height);
    const Program& p = programs_[static_cast<size_t>(ShaderId::Overlay)];
    state_.UseProgram(p.id);
    SetUniform(p, U::Screen, glm::vec2(static_cast<float>(screen.width), static_cast<float>(screen.height)));
    state_.DepthTest(false);
    state_.DepthWrite(false);
    state_.Cull(false);
    state_.Blend(BlendMode::Transparent);
    state_.BindVao(overlay_buffer_.vao);
    overlay_buffer_.Upload(overlay_.vertices.data(), overlay_.vertices.size() * sizeof(OverlayVertex),
                           overlay_.indices.data(), overlay_.indices.size() * sizeof(uint32_t));
    bool scissor = false;
    for (const GlOverlay::Batch& b : overlay_.batches) {
      if (b.clipped) {
        // Rounds outwards so pixels partly inside the clip survive: 1..3 at scale 1.5 is 1.5..4.5,
        // hence 1..5.
        int x0 = static_cast<int>(std::floor(b.clip.min.x * sx)), y0 = static_cast<int>(std::floor(b.clip.min.y * sy));
        int x1 = static_cast<int>(std::ceil(b.clip.max.x * sx)), y1 = static_cast<int>(std::ceil(b.clip.max.y * sy));
        if (!scissor) glEnable(GL_SCISSOR_TEST);
        scissor = true;
        // GL raises an error for a negative size, so an inverted clip becomes an empty one.
        glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
      } else if (scissor) {
        glDisable(GL_SCISSOR_TEST);
        scissor = false;
      }
      state_.BindTexture(0, b.has_image ? cache_.Get(b.image) : cache_.Get(b.texture));
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(static_cast<uintptr_t>(b.first) * sizeof(uint32_t)));
      ++stats.draw_calls;
    }
    // A scissor left on would cut the next layer's drawing and also the copy to the window.
    if (scissor) glDisable(GL_SCISSOR_TEST);
  }
  state_.DepthTest(true);
  state_.DepthWrite(true);
}

// Draws into main_ at the size of the fitted picture, then copies that to its place in the window.
// Overlays go on before the copy, so a capture that reuses the frame includes them.
void GlRenderSystem::DrawFrame(World& world) {
  window_->MakeCurrent();
  RenderStats stats;
  PixelRect vp = Viewport();
  std::string error;
  if (!main_.Ensure(vp.width, vp.height, samples_, error)) {
    // Try without multisampling before giving up on the frame.
    Log::DiagError("renderer: " + error + "; drawing without multisampling");
    // Kept for later frames and captures, so the failed size of multisampling is not tried again
    // each time.
    samples_ = 0;
    if (!main_.Ensure(vp.width, vp.height, 0, error)) {
      Log::DiagError("renderer: " + error + "; nothing drawn");
      ReportErrors("making the frame's targets");
      return;
    }
  }
  // Ensure may have made and bound new textures without state_ knowing.
  state_.ForgetBindings();
  const ColorTarget* final_target = DrawView(world, main_, true, stats);
  DrawOverlays(*final_target, stats);
  last_final_ = final_target;

  glm::ivec2 d = window_->DrawableSize();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, final_target->fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, d.x, d.y);
  // The picture leaves bars, and the back buffer may hold anything after a swap, so it is painted
  // first.
  if (vp.width != d.x || vp.height != d.y) {
    glClearColor(0.06f, 0.06f, 0.08f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // Source and destination have the same size, so nothing is scaled and nearest filtering loses
  // nothing.
  glBlitFramebuffer(0, 0, vp.width, vp.height, vp.x, vp.y, vp.x + vp.width, vp.y + vp.height, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  ReportErrors("drawing the frame");
  window_->Swap();
  cache_.EndFrame();
  // Done now and then, every 120 frames, instead of on each one.
  if (Time::FrameCount() % 120 == 0) cache_.Sweep();
  // Reached by drawn frames only; one that failed above leaves the earlier figures.
  stats_ = stats;
}

std::shared_ptr<Texture> GlRenderSystem::Capture(World& world, int width, int height) {
  window_->MakeCurrent();
  ScreenSize screen = Input::Screen();
  // One missing size replaces both, so the shape stays that of the screen.
  if (width <= 0 || height <= 0) {
    width = screen.width;
    height = screen.height;
  }
  GLint max_size = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &max_size);
  if (width > max_size || height > max_size) {
    Log::DiagError("renderer: a capture of " + std::to_string(width) + " x " + std::to_string(height) +
                   " exceeds the GPU's limit of " + std::to_string(max_size));
    return nullptr;
  }
  const ColorTarget* source = nullptr;
  bool own = false;
  // Same size as the last frame: read that picture again, effects and overlays included, instead
  // of drawing anew.
  if (last_final_ && main_.width == width && main_.height == height) {
    source = last_final_;
  } else {
    std::string error;
    if (!capture_.Ensure(width, height, samples_, error)) {
      Log::DiagError("renderer: " + error + "; no capture");
      return nullptr;
    }
    state_.ForgetBindings();
    RenderStats ignored;
    // Passing false leaves the motion blur history alone, and the throwaway stats keep
    // LastFrameStats about the real frame.
    source = DrawView(world, capture_, false, ignored);
    DrawOverlays(*source, ignored);
    own = true;
  }
  auto picture = std::make_shared<Texture>(width, height, TextureFormat::RGBA32, false, "Capture");
  std::vector<uint8_t> bytes(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source->fbo);
  // Rows follow each other without padding, as `bytes` is laid out.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // GL reads the bottom row first, as textures keep it.
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Frees the capture's targets at once, after the pixels are read.
  if (own) capture_.Release();
  state_.ForgetBindings();
  ReportErrors("capturing the frame");
  picture->SetBytes(std::move(bytes));
  return picture;
}

}  // namespace

std::vector<std::string> CheckAllShaders(bool es) {
  std::vector<std::string> failures;
  auto check = [&](const ShaderSource& source) {
    std::string error;
    GLuint p = BuildProgram(source, es, error);
    if (p) glDeleteProgram(p);
    else failures.push_back(error);
  };
  for (size_t i = 0; i < static_cast<size_t>(ShaderId::Count); ++i) check(Source(static_cast<ShaderId>(i)));
  check(InterfaceSource());
  return failures;
}

std::unique_ptr<RenderSystem> CreateGlRenderSystem(const RenderSystemOptions& options, std::string& why_not) {
  std::vector<bool> surfaces;  // offscreen or not, in order
  if (options.backend == RenderBackend::Offscreen) {
    surfaces = {true};
  } else if (kGlesOnly) {
    surfaces = {false};  // a page has its canvas and nothing offscreen
  } else if (options.backend == RenderBackend::Auto && !GlWindow::DisplayAvailable()) {
    Log::DiagInfo("no display: rendering offscreen");
    surfaces = {true};
  } else {
    surfaces = {false, true};
  }
  struct Attempt {
    bool offscreen, es;
  };
  std::vector<Attempt> attempts;
  for (bool offscreen : surfaces) attempts.push_back({offscreen, options.gles || kGlesOnly});
  // Without an ES context the game still runs, on desktop OpenGL, and says so.
  if (options.gles && !kGlesOnly)
    for (bool offscreen : surfaces) attempts.push_back({offscreen, false});
  why_not.clear();
  for (const auto [offscreen, es] : attempts) {
    WindowRequest req;
    req.offscreen = offscreen;
    req.es = es;
    req.width = std::max(16, options.window_width);
    req.height = std::max(16, options.window_height);
    req.vsync = options.vsync;
    req.title = options.title;
    std::string error;
    std::unique_ptr<GlWindow> window = GlWindow::Open(req, error);
    if (window) {
      auto system = std::make_unique<GlRenderSystem>(std::move(window), options);
      if (system->Init(error)) {
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        // ES contexts name themselves ("OpenGL ES 3.2 Mesa ..."), desktop ones give the number.
        std::string v = version ? version : "?";
        if (v.rfind("OpenGL", 0) != 0) v = "OpenGL " + v;
        std::string desc = std::string(offscreen ? "offscreen driver" : "window") + ", " + v + " on " +
                           (renderer ? renderer : "?");
        if (!why_not.empty()) {
          Log::DiagWarning("renderer: " + why_not + "; using the " + (offscreen ? "offscreen driver" : "window") +
                           (es ? ", OpenGL ES" : ", desktop OpenGL"));
          desc += " (after: " + why_not + ")";
        }
        system->SetDescription(std::move(desc));
        return system;
      }
    }
    if (!why_not.empty()) why_not += "; ";
    why_not += error;
  }
  return nullptr;
}

}  // namespace platform::gl
