#include "platform/render/gl/GlShaders.h"

#include <vector>

namespace platform::gl {
namespace {

// ---------------------------------------------------------------- shared pieces

#define DP_FULLSCREEN_VERTEX                                                    \
  "out vec2 v_uv;\n"                                                            \
  "void main() {\n"                                                             \
  "  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));\n"   \
  "  v_uv = p;\n"                                                               \
  "  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);\n"                            \
  "}\n"

// Visibility through the fog: 1 clear, 0 all fog. u_fog: mode (0 off, 1 linear, 2 exp,
// 3 exp squared), start, end, density.
#define DP_FOG_FUNCTION                                                         \
  "uniform vec4 u_fog;\n"                                                       \
  "uniform vec3 u_fog_color;\n"                                                 \
  "float FogVisibility(float d) {\n"                                            \
  "  if (u_fog.x < 0.5) return 1.0;\n"                                          \
  "  if (u_fog.x < 1.5) return clamp((u_fog.z - d) / max(u_fog.z - u_fog.y, 1e-4), 0.0, 1.0);\n" \
  "  float k = u_fog.w * d;\n"                                                  \
  "  if (u_fog.x < 2.5) return clamp(exp(-k), 0.0, 1.0);\n"                     \
  "  return clamp(exp(-k * k), 0.0, 1.0);\n"                                    \
  "}\n"

// Shared by the lit and unlit shaders. u_uv_st scales by xy and then shifts by zw: uv (0.5, 0.5)
// with (2, 2, 0.25, 0) becomes (1.25, 1.0). The normal leaves here unnormalised; the lit fragment
// shader does that after interpolation.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform mat4 u_view_proj;
uniform mat4 u_shadow_matrix;
uniform vec4 u_uv_st;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_shadow;
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = u_normal_matrix * a_normal;
  v_uv = a_uv * u_uv_st.xy + u_uv_st.zw;
  v_color = a_color;
  v_shadow = u_shadow_matrix * world;
  gl_Position = u_view_proj * world;
}
)";

const char* kLitFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_shadow;
uniform sampler2D u_main_tex;
uniform highp sampler2DShadow u_shadow_map;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform float u_smoothness;
uniform float u_spec_power;  // exp2(9 * smoothness + 2), worked out once per material
uniform float u_textured;    // 0: no main texture (white), so none is read
uniform float u_rim;
uniform vec3 u_camera_pos;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
uniform vec3 u_ambient_top;
uniform vec3 u_ambient_horizon;
uniform vec3 u_ambient_bottom;
uniform float u_shadow_strength;
uniform float u_shadow_texel;
)" DP_FOG_FUNCTION R"(
layout(location = 0) out vec4 o_color;

float ShadowLight() {
  vec3 p = v_shadow.xyz / v_shadow.w;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  p.z -= 0.0015;
  // A 3 x 3 tent of filtered taps: a soft edge with no stair steps along it. Its corners and
  // centre come first; where they agree (all lit, or all in shadow) the point is not on a shadow's
  // edge and the other four taps would agree too.
  float t = u_shadow_texel * 1.5;
  float c = texture(u_shadow_map, p);
  float corners = texture(u_shadow_map, p + vec3(-t, -t, 0.0)) + texture(u_shadow_map, p + vec3(t, -t, 0.0)) +
                  texture(u_shadow_map, p + vec3(-t, t, 0.0)) + texture(u_shadow_map, p + vec3(t, t, 0.0));
  float s;
  if (corners == 4.0 * c && (c == 0.0 || c == 1.0)) {
    s = c;
  } else {
    float sides = texture(u_shadow_map, p + vec3(-t, 0.0, 0.0)) + texture(u_shadow_map, p + vec3(t, 0.0, 0.0)) +
                  texture(u_shadow_map, p + vec3(0.0, -t, 0.0)) + texture(u_shadow_map, p + vec3(0.0, t, 0.0));
    s = (corners + 2.0 * sides + 4.0 * c) * (1.0 / 16.0);
  }
  // Fade out towards the map's border so the shadow's reach has no visible edge.
  vec2 edge = min(p.xy, 1.0 - p.xy);
  float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
  return mix(1.0, s, fade);
}

void main() {
  vec4 albedo = (u_textured > 0.5 ? texture(u_main_tex, v_uv) : vec4(1.0)) * u_color * v_color;
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 l = -u_sun_dir;
  float ndl = dot(n, l);
  // Wrapped diffuse: the terminator falls off gently, as soft materials do.
  float diffuse = clamp((ndl + 0.3) / 1.3, 0.0, 1.0);
  float lit = 1.0;
  // Facing away from the sun nothing of the sun reaches the surface: no shadow to look up.
  if (u_shadow_strength > 0.0 && ndl > -0.3) lit = mix(1.0, ShadowLight(), u_shadow_strength);
  vec3 ambient = n.y >= 0.0 ? mix(u_ambient_horizon, u_ambient_top, n.y)
                            : mix(u_ambient_horizon, u_ambient_bottom, -n.y);
  vec3 v = normalize(u_camera_pos - v_world);
  vec3 h = normalize(l + v);
  float specular = pow(max(dot(n, h), 0.0), u_spec_power) * u_smoothness * 0.6 * step(0.0, ndl);
  float facing = 1.0 - max(dot(n, v), 0.0);
  float rim = facing * facing * facing * u_rim;
  vec3 c = albedo.rgb * (ambient + u_sun_color * (diffuse * lit)) + u_sun_color * (specular * lit) +
           u_ambient_top * rim + u_emission;
  // A soft shoulder instead of a hard clip: bright pastels keep their tint.
  if (any(greaterThan(c, vec3(0.8)))) {
    vec3 over = max(c - 0.8, 0.0);
    c = min(c, 0.8) + 0.2 * (1.0 - exp(-over * 5.0));
  }
  c = mix(u_fog_color, c, FogVisibility(distance(v_world, u_camera_pos)));
  o_color = vec4(c, albedo.a);
}
)";

const char* kUnlitFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_shadow;
uniform sampler2D u_main_tex;
uniform float u_textured;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform vec3 u_camera_pos;
)" DP_FOG_FUNCTION R"(
layout(location = 0) out vec4 o_color;
void main() {
  vec4 c = (u_textured > 0.5 ? texture(u_main_tex, v_uv) : vec4(1.0)) * u_color * v_color;
  c.rgb += u_emission;
  c.rgb = mix(u_fog_color, c.rgb, FogVisibility(distance(v_world, u_camera_pos)));
  o_color = c;
}
)";

// On the far plane: drawn after the opaque meshes, it colours only what they left uncovered. The
// view ray runs from the near to the far plane; both points are affine across the screen, so the
// ray is worked out at the corners and interpolated.
const char* kSkyVertex = R"(
uniform mat4 u_inv_view_proj;
out vec3 v_ray;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 a = u_inv_view_proj * vec4(p, -1.0, 1.0);
  vec4 b = u_inv_view_proj * vec4(p, 1.0, 1.0);
  v_ray = b.xyz / b.w - a.xyz / a.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec3 v_ray;
uniform int u_mode;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_bottom;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
uniform float u_sun_size;
uniform sampler2D u_main_tex;
uniform vec4 u_tint;
uniform vec3 u_fog_color;
uniform float u_fog_amount;
layout(location = 0) out vec4 o_color;
void main() {
  vec3 d = normalize(v_ray);
  vec3 c;
  if (u_mode == 1) {
    float u = atan(d.x, d.z) * 0.15915494 + 0.5;
    float v = asin(clamp(d.y, -1.0, 1.0)) * 0.31830989 + 0.5;
    c = texture(u_main_tex, vec2(u, v)).rgb * u_tint.rgb;
  } else {
    float y = d.y;
    c = y >= 0.0 ? mix(u_horizon, u_top, pow(y, 0.55)) : mix(u_horizon, u_bottom, pow(-y, 0.4));
    if (u_sun_size > 0.0) {
      float s = max(dot(d, -u_sun_dir), 0.0);
      c += u_sun_color * (pow(s, 1.0 / (u_sun_size * 0.02)) * 0.8 + pow(s, 8.0) * 0.08);
    }
  }
  // The far ground fades into the fog; let the sky meet it there.
  float band = 1.0 - smoothstep(0.0, 0.35, abs(d.y));
  c = mix(c, u_fog_color, u_fog_amount * band);
  o_color = vec4(c, 1.0);
}
)";

// Reads the position alone, so the mesh's other attributes do not matter here. u_view_proj must
// hold the light's matrix during this pass.
const char* kShadowVertex = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_view_proj;
void main() { gl_Position = u_view_proj * (u_model * vec4(a_position, 1.0)); }
)";

// Writes no depth itself; the rasterised depth is what the shadow test compares with.
const char* kShadowFragment = R"(
layout(location = 0) out vec4 o_color;
void main() { o_color = vec4(1.0); }
)";

// Used by the copy and post-processing shaders. It passes uv 0..1 across the visible area and,
// like the sky, is drawn as three vertices without buffers.
const char* kFullscreenVertex = DP_FULLSCREEN_VERTEX;

const char* kCopyFragment = R"(
in vec2 v_uv;
uniform sampler2D u_tex;
layout(location = 0) out vec4 o_color;
void main() { o_color = texture(u_tex, v_uv); }
)";

// Takes the brightest channel and scales the whole colour by one weight, which keeps the hue. With
// a threshold of 0.8, a brightness up to 0.65 gives nothing, 0.8 gives a weight of about 0.05 and
// 1.0 gives 0.2. The 1e-4 guards the division for black pixels.
const char* kBrightFragment = R"(
in vec2 v_uv;
uniform sampler2D u_tex;
uniform float u_threshold;
layout(location = 0) out vec4 o_color;
void main() {
  vec3 c = texture(u_tex, v_uv).rgb;
  float b = max(c.r, max(c.g, c.b));
  // A soft knee, so the glow grows in rather than switching on.
  float knee = 0.15;
  float s = clamp((b - u_threshold + knee) / (2.0 * knee), 0.0, 1.0);
  float w = max(s * s * knee, b - u_threshold) / max(b, 1e-4);
  o_color = vec4(c * max(w, 0.0), 1.0);
}
)";

// Blurs along u_step only, so a round blur takes one pass per axis with u_step set to one texel in
// that direction. The fractional offsets fall between two texels so that one fetch returns both in
// the right proportion, which works only with linear filtering. The weights add up to 1, so the
// brightness is kept.
const char* kBlurFragment = R"(
in vec2 v_uv;
uniform sampler2D u_tex;
uniform vec2 u_step;
layout(location = 0) out vec4 o_color;
void main() {
  // Nine Gaussian taps folded into five bilinear fetches.
  vec4 c = texture(u_tex, v_uv) * 0.2270270270;
  c += texture(u_tex, v_uv + u_step * 1.3846153846) * 0.3162162162;
  c += texture(u_tex, v_uv - u_step * 1.3846153846) * 0.3162162162;
  c += texture(u_tex, v_uv + u_step * 3.2307692308) * 0.0702702703;
  c += texture(u_tex, v_uv - u_step * 3.2307692308) * 0.0702702703;
  o_color = c;
}
)";

// u_amount is the share of the history: a current 1.0 and a history of 0.5 at 0.6 give 0.7. At 0
// the history has no effect.
const char* kMotionFragment = R"(
in vec2 v_uv;
uniform sampler2D u_tex;
uniform sampler2D u_history;
uniform float u_amount;
layout(location = 0) out vec4 o_color;
void main() { o_color = mix(texture(u_tex, v_uv), texture(u_history, v_uv), u_amount); }
)";

// Applies the lens, bloom, colour lookup and vignette in that order. The lookup texture is n
// slices side by side, n x n wide and n high; with n = 16 a blue of 0.5 falls at 7.5, so slices 7
// and 8 are mixed equally. The added 0.5 aims at texel centres, which keeps linear filtering from
// bleeding into the next slice. In the lens step r2 equals `corner` at the corners, so the two
// factors cancel there. The vignette uses the undistorted v_uv, so it stays fixed to the screen.
const char* kCompositeFragment = R"(
in vec2 v_uv;
uniform sampler2D u_tex;
uniform sampler2D u_bloom;
uniform sampler2D u_lut;
uniform float u_bloom_intensity;
uniform float u_lut_amount;
uniform float u_lut_size;
uniform float u_lens;
uniform float u_aspect;
uniform float u_vignette;
layout(location = 0) out vec4 o_color;

vec3 Lookup(vec3 c) {
  float n = u_lut_size;
  float b = clamp(c.b, 0.0, 1.0) * (n - 1.0);
  float b0 = floor(b);
  float b1 = min(b0 + 1.0, n - 1.0);
  vec2 rg = clamp(c.rg, 0.0, 1.0) * (n - 1.0) + 0.5;
  vec2 p0 = vec2((b0 * n + rg.x) / (n * n), rg.y / n);
  vec2 p1 = vec2((b1 * n + rg.x) / (n * n), rg.y / n);
  return mix(texture(u_lut, p0).rgb, texture(u_lut, p1).rgb, b - b0);
}

void main() {
  vec2 uv = v_uv;
  if (u_lens != 0.0) {
    vec2 d = uv - 0.5;
    vec2 da = d * vec2(u_aspect, 1.0);
    float k = u_lens * 0.6;
    float r2 = dot(da, da);
    float corner = dot(vec2(0.5 * u_aspect, 0.5), vec2(0.5 * u_aspect, 0.5));
    // Scaled so the corners stay where they are: barrel magnifies the centre, pincushion shrinks it.
    float zoom = 1.0 / (1.0 + k * corner);
    uv = 0.5 + d * (1.0 + k * r2) * zoom;
  }
  vec3 c = texture(u_tex, uv).rgb;
  if (u_bloom_intensity > 0.0) c += texture(u_bloom, uv).rgb * u_bloom_intensity;
  if (u_lut_amount > 0.0) c = mix(c, Lookup(c), u_lut_amount);
  if (u_vignette > 0.0) {
    vec2 d = (v_uv - 0.5) * vec2(u_aspect, 1.0) * 1.4;
    c *= 1.0 - u_vignette * smoothstep(0.35, 1.0, dot(d, d));
  }
  o_color = vec4(c, 1.0);
}
)";

// Positions are in the units of u_screen with y = 0 at the bottom: (400, 300) on an 800 x 600
// screen lands at the centre. The locations differ from the mesh layout: 1 is the uv and 2 the
// colour.
const char* kOverlayVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Alpha is multiplied as well, so the vertex colour can fade an image out.
const char* kOverlayFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
layout(location = 0) out vec4 o_color;
void main() { o_color = texture(u_tex, v_uv) * v_color; }
)";

// Edge smoothing in one pass over the picture (fast approximate anti-aliasing): where the
// brightness of a pixel and its four neighbours differs by enough to be an edge, the picture is
// sampled along the edge's direction and blended; elsewhere the pixel stays as it is. It stands in
// for multisampling where that costs as much as the scene itself (a software rasteriser).
const char* kSmoothFragment = R"(
in vec2 v_uv;
uniform sampler2D u_tex;
uniform vec2 u_step;
layout(location = 0) out vec4 o_color;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
// Neighbours are read texel by texel (no filtering: cheap), clamped at the border.
ivec2 g_at;
ivec2 g_last;
float At(int dx, int dy) { return Luma(texelFetch(u_tex, clamp(g_at + ivec2(dx, dy), ivec2(0), g_last), 0).rgb); }
void main() {
  g_at = ivec2(gl_FragCoord.xy);
  g_last = textureSize(u_tex, 0) - 1;
  vec3 m = texelFetch(u_tex, g_at, 0).rgb;
  float lm = Luma(m);
  float ln = At(0, 1), ls = At(0, -1), le = At(1, 0), lw = At(-1, 0);
  float lo = min(lm, min(min(ln, ls), min(le, lw)));
  float hi = max(lm, max(max(ln, ls), max(le, lw)));
  if (hi - lo < max(0.0312, hi * 0.125)) {
    o_color = vec4(m, 1.0);
    return;
  }
  float lnw = At(-1, 1), lne = At(1, 1), lsw = At(-1, -1), lse = At(1, -1);
  vec2 dir = vec2(-((lnw + lne) - (lsw + lse)), (lnw + lsw) - (lne + lse));
  float reduce = max((lnw + lne + lsw + lse) * (0.25 / 8.0), 1.0 / 128.0);
  dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), vec2(-8.0), vec2(8.0)) * u_step;
  vec3 a = 0.5 * (texture(u_tex, v_uv + dir * (1.0 / 3.0 - 0.5)).rgb + texture(u_tex, v_uv + dir * (2.0 / 3.0 - 0.5)).rgb);
  vec3 b = a * 0.5 + 0.25 * (texture(u_tex, v_uv - dir * 0.5).rgb + texture(u_tex, v_uv + dir * 0.5).rgb);
  float lb = Luma(b);
  o_color = vec4(lb < lo || lb > hi ? a : b, 1.0);
}
)";

// ---------------------------------------------------------------- the interface (platform/ui)

const char* kInterfaceVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_sdf;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out float v_sdf;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_sdf = a_sdf;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Glyphs: the atlas holds a distance field in alpha (0.5 on the outline); the edge is smoothed
// over about one screen pixel, whatever the scale.
const char* kInterfaceFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in float v_sdf;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
  vec4 t = texture(u_texture, v_uv);
  float w = max(fwidth(t.a) * 0.75, 1.0 / 255.0);
  float coverage = smoothstep(0.5 - w, 0.5 + w, t.a);
  o_color = v_sdf > 0.5 ? vec4(v_color.rgb, v_color.a * coverage) : t * v_color;
}
)";

const ShaderSource kInterfaceSource = {"interface", kInterfaceVertex, kInterfaceFragment};

const ShaderSource kSources[] = {
    {"lit", kMeshVertex, kLitFragment},
    {"unlit", kMeshVertex, kUnlitFragment},
    {"sky", kSkyVertex, kSkyFragment},
    {"shadow", kShadowVertex, kShadowFragment},
    {"copy", kFullscreenVertex, kCopyFragment},
    {"bright", kFullscreenVertex, kBrightFragment},
    {"blur", kFullscreenVertex, kBlurFragment},
    {"motion", kFullscreenVertex, kMotionFragment},
    {"composite", kFullscreenVertex, kCompositeFragment},
    {"overlay", kOverlayVertex, kOverlayFragment},
    {"smooth", kFullscreenVertex, kSmoothFragment},
};
static_assert(sizeof(kSources) / sizeof(kSources[0]) == static_cast<size_t>(ShaderId::Count));

// Returns 0 with the driver's message in `log`, or the shader with `log` untouched. The caller
// deletes the shader it gets.
GLuint Compile(GLenum kind, const std::string& text, std::string& log) {
  GLuint s = glCreateShader(kind);
  const char* src = text.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint n = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &n);
    // Drivers may report a log length of 0. One zero byte then remains, so the buffer still reads
    // as an empty string.
    std::vector<char> buf(static_cast<size_t>(n > 1 ? n : 1), '\0');
    glGetShaderInfoLog(s, n, nullptr, buf.data());
    log = buf.data();
    while (!log.empty() && (log.back() == '\n' || log.back() == ' ')) log.pop_back();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

const ShaderSource& Source(ShaderId id) { return kSources[static_cast<size_t>(id)]; }
const ShaderSource& InterfaceSource() { return kInterfaceSource; }

// GLSL wants the version line before any other code, so this must come first in the text. ES
// fragment shaders have no default float precision, hence the precision lines; sampler2DShadow is
// not covered by them and carries its own highp in the lit shader.
std::string Prefix(bool es) {
  if (es) return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n";
  return "#version 330 core\n";
}

// Needs a current context. The caller owns the returned program and has yet to call Program::Init
// on it; `error` is written only on failure.
GLuint BuildProgram(const ShaderSource& source, bool es, std::string& error, bool break_it) {
  std::string prefix = Prefix(es);
  std::string log;
  GLuint vs = Compile(GL_VERTEX_SHADER, prefix + source.vertex, log);
  if (!vs) {
    error = std::string("shader '") + source.name + "' (vertex): " + log;
    return 0;
  }
  std::string fragment = prefix + source.fragment;
  // Makes the fragment stage fail on purpose, so that the error path can be exercised with any
  // shader.
  if (break_it) fragment += "\nthis is not GLSL;\n";
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, log);
  if (!fs) {
    glDeleteShader(vs);
    error = std::string("shader '") + source.name + "' (fragment): " + log;
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Both shaders are still attached, so GL merely marks them and frees them along with the
  // program. Doing it before the link check covers both outcomes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint n = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &n);
    std::vector<char> buf(static_cast<size_t>(n > 1 ? n : 1), '\0');
    glGetProgramInfoLog(p, n, nullptr, buf.data());
    error = std::string("shader '") + source.name + "' (link): " + buf.data();
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace platform::gl
