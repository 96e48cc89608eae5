#include "platform/render/ShapeMeshes.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

namespace platform {
namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

vec4 Hex(unsigned rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
}

struct ShapeBuilder {
  std::vector<MeshVertex> vertices;
  std::vector<glm::vec4> colors;
  std::vector<uint32_t> indices;

  uint32_t Add(vec3 p, vec3 n, vec2 uv, vec4 c) {
    vertices.push_back({p, n, uv});
    colors.push_back(c);
    return static_cast<uint32_t>(vertices.size() - 1);
  }
  // Wound so that cross(b - a, c - a) points along the vertices' normals (the renderer's front).
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    vec3 pa = vertices[a].position, pb = vertices[b].position, pc = vertices[c].position;
    vec3 cr = glm::cross(pb - pa, pc - pa);
    if (glm::dot(cr, cr) < 1e-14f) return;
    if (glm::dot(cr, vertices[a].normal + vertices[b].normal + vertices[c].normal) < 0.0f) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
  }
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  // A flat quad from four corners, one normal and one colour (its own vertices: hard edges).
  void FlatQuad(vec3 a, vec3 b, vec3 c, vec3 d, vec3 n, vec4 col) {
    uint32_t i0 = Add(a, n, {0, 0}, col), i1 = Add(b, n, {1, 0}, col), i2 = Add(c, n, {1, 1}, col),
             i3 = Add(d, n, {0, 1}, col);
    Quad(i0, i1, i2, i3);
  }
  std::shared_ptr<Mesh> Finish(const char* name) {
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetData(std::move(vertices), std::move(indices));
    mesh->SetColors(std::move(colors));
    return mesh;
  }
};

// ---------------------------------------------------------------- coin

struct Ring {
  float r, y, nr, ny;
};

// One smooth band of a lathe about y; `shade` gives each vertex its colour from its radius and
// angle.
template <class Shade>
void LatheBand(ShapeBuilder& b, const std::vector<Ring>& rings, int segments, Shade shade) {
  uint32_t base = static_cast<uint32_t>(b.vertices.size());
  for (const Ring& ring : rings) {
    vec2 n = glm::normalize(vec2(ring.nr, ring.ny));
    for (int j = 0; j <= segments; ++j) {
      float a = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
      float c = std::cos(a), s = std::sin(a);
      b.Add({ring.r * c, ring.y, ring.r * s}, {n.x * c, n.y, n.x * s},
            {0.5f + 0.5f * ring.r * c * 2.0f, 0.5f + 0.5f * ring.r * s * 2.0f}, shade(ring.r, a, ring.y));
    }
  }
  uint32_t row = static_cast<uint32_t>(segments + 1);
  for (uint32_t k = 0; k + 1 < rings.size(); ++k)
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
      uint32_t a = base + k * row + j;
      b.Quad(a, a + 1, a + row + 1, a + row);
    }
}

std::shared_ptr<Mesh> Coin() {
  ShapeBuilder b;
  // Few enough triangles (about 2,000) for a course of twenty coins on a software rasteriser.
  constexpr int kSeg = 36;
  constexpr float kR = 0.5f, kH = 0.06f, kFace = 0.028f, kInner = 0.35f, kRimIn = 0.39f;
  const vec4 gold = Hex(0xFFC93C), deep = Hex(0xE08E0B), pale = Hex(0xFFF1A8);
  // The face: gold, brighter towards one upper edge (a painted highlight that reads even when
  // the sun's specular misses), with a five-pointed star raised in a paler gold.
  auto face = [&](float r, float a, float y) {
    float side = y > 0 ? 1.0f : -1.0f;
    float star_r = 0.21f + 0.09f * std::cos(5.0f * (a - glm::half_pi<float>() * side));
    float star = glm::clamp((star_r - r) / 0.03f, 0.0f, 1.0f);
    float light = glm::clamp(std::cos(a - 2.2f), 0.0f, 1.0f) * glm::clamp(r / kInner, 0.0f, 1.0f);
    return glm::mix(glm::mix(gold, pale, 0.65f * light * light), pale, 0.55f * star);
  };
  auto rim = [&](float r, float a, float) {
    float light = glm::clamp(std::cos(a - 2.2f), 0.0f, 1.0f);
    return glm::mix(deep, gold, 0.35f + 0.5f * light * (r < kR - 0.02f ? 1.0f : 0.6f));
  };
  for (float s : {1.0f, -1.0f}) {
    // Recessed face with rings enough for the star's points.
    std::vector<Ring> f;
    for (int i = 0; i <= 5; ++i) f.push_back({kInner * static_cast<float>(i) / 5.0f, s * kFace, 0, s});
    LatheBand(b, f, 60, face);
    // The rim's inner wall, its flat top and the bevel down to the edge.
    LatheBand(b, {{kInner, s * kFace, 1, 0}, {kRimIn, s * kH, 1, 0}}, kSeg, rim);
    LatheBand(b, {{kRimIn, s * kH, 0, s}, {kR - 0.035f, s * kH, 0, s}}, kSeg, rim);
    std::vector<Ring> bevel;
    for (int i = 0; i <= 3; ++i) {
      float t = glm::half_pi<float>() * static_cast<float>(i) / 3.0f;
      bevel.push_back({kR - 0.035f + 0.035f * std::sin(t), s * (kH - 0.035f + 0.035f * std::cos(t)), std::sin(t),
                       s * std::cos(t)});
    }
    LatheBand(b, bevel, kSeg, rim);
  }
  LatheBand(b, {{kR, kH - 0.035f, 1, 0}, {kR, -(kH - 0.035f), 1, 0}}, kSeg,
            [&](float, float a, float) { return glm::mix(deep, gold, 0.3f + 0.3f * std::max(0.0f, std::cos(a))); });
  return b.Finish("Coin");
}

// ---------------------------------------------------------------- goal net

// A strand between two points lying in a panel with normal n: a thin flat quad.
void Strand(ShapeBuilder& b, vec3 p, vec3 q, vec3 n, float width, vec4 col) {
  vec3 side = glm::normalize(glm::cross(n, q - p)) * (width * 0.5f);
  b.FlatQuad(p - side, q - side, q + side, p + side, n, col);
}

std::shared_ptr<Mesh> GoalNet() {
  ShapeBuilder b;
  constexpr float kHalf = 1.05f, kTop = 1.2f, kDepth = 0.8f, kMesh = 0.15f, kW = 0.022f;
  const vec4 white = Hex(0xFFFFFF);
  // Back panel from the crossbar down to the ground behind the goal.
  vec3 n = glm::normalize(vec3(0, kDepth, kTop));
  auto back = [&](float x, float v) { return vec3(x, kTop * (1.0f - v), kDepth * v); };
  for (float x = -kHalf; x <= kHalf + 1e-4f; x += kMesh) Strand(b, back(x, 0), back(x, 1), n, kW, white);
  int rows = static_cast<int>(std::round(std::hypot(kTop, kDepth) / kMesh));
  for (int i = 1; i < rows; ++i) {
    float v = static_cast<float>(i) / static_cast<float>(rows);
    Strand(b, back(-kHalf, v), back(kHalf, v), n, kW, white);
  }
  // Side panels: the triangle between a post and the back panel's edge.
  for (float sx : {-1.0f, 1.0f}) {
    vec3 sn(sx, 0, 0);
    float x = sx * kHalf;
    for (float z = kMesh; z < kDepth - 1e-3f; z += kMesh)
      Strand(b, {x, 0, z}, {x, kTop * (1.0f - z / kDepth), z}, sn, kW, white);
    for (float y = kMesh; y < kTop - 1e-3f; y += kMesh)
      Strand(b, {x, y, 0}, {x, y, kDepth * (1.0f - y / kTop)}, sn, kW, white);
  }
  return b.Finish("GoalNet");
}

// ---------------------------------------------------------------- pennant

std::shared_ptr<Mesh> Pennant() {
  ShapeBuilder b;
  constexpr int kCols = 10;
  constexpr float kLen = 0.5f, kHigh = 0.32f;
  const vec4 red = Hex(0xFF3D5A), light = Hex(0xFF8A9B);
  uint32_t first = 0;
  for (int i = 0; i <= kCols; ++i) {
    float t = static_cast<float>(i) / kCols;
    float x = kLen * t;
    float z = 0.05f * std::sin(t * glm::pi<float>() * 1.6f) * t;
    float dz = 0.05f * (std::sin(t * glm::pi<float>() * 1.6f) + t * glm::pi<float>() * 1.6f * std::cos(t * glm::pi<float>() * 1.6f)) / kLen;
    vec3 normal = glm::normalize(vec3(-dz, 0, 1));
    float top = kHigh - 0.5f * kHigh * t, bottom = 0.5f * kHigh * t;
    vec4 col = glm::mix(red, light, 0.35f * std::max(0.0f, normal.x * 4.0f));
    uint32_t lo = b.Add({x, bottom, z}, normal, {t, 0}, col);
    b.Add({x, top, z}, normal, {t, 1}, col);
    if (i == 0) first = lo;
  }
  for (uint32_t i = 0; i < static_cast<uint32_t>(kCols); ++i) {
    uint32_t a = first + i * 2;
    b.Quad(a, a + 2, a + 3, a + 1);
  }
  return b.Finish("Pennant");
}

// ---------------------------------------------------------------- checker bar

std::shared_ptr<Mesh> CheckerBar() {
  ShapeBuilder b;
  const std::array<int, 3> cells = {8, 2, 1};
  const vec4 dark = Hex(0x23232E), light = Hex(0xFFFFFF);
  // Each face: its normal axis and sign, and the two axes that span it.
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {1.0f, -1.0f}) {
      int u = (axis + 1) % 3, v = (axis + 2) % 3;
      vec3 n(0.0f);
      n[axis] = sign;
      for (int iu = 0; iu < cells[u]; ++iu)
        for (int iv = 0; iv < cells[v]; ++iv) {
          auto corner = [&](int du, int dv) {
            vec3 p(0.0f);
            p[axis] = 0.5f * sign;
            p[u] = static_cast<float>(iu + du) / static_cast<float>(cells[u]) - 0.5f;
            p[v] = static_cast<float>(iv + dv) / static_cast<float>(cells[v]) - 0.5f;
            return p;
          };
          std::array<int, 3> index{};
          index[u] = iu;
          index[v] = iv;
          index[axis] = sign > 0 ? cells[axis] - 1 : 0;
          vec4 col = (index[0] + index[1] + index[2]) % 2 == 0 ? light : dark;
          b.FlatQuad(corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1), n, col);
        }
    }
  return b.Finish("CheckerBar");
}

// ---------------------------------------------------------------- fail face

// Faces -z, as the Quad primitive: seen by a camera looking along +z. Layers sit a little nearer
// the camera (more negative z) so the depth test keeps them in order.
constexpr vec3 kToward(0, 0, -1);

void Fan(ShapeBuilder& b, vec2 c, vec2 radii, float z, vec4 inner, vec4 outer, int segments = 64) {
  uint32_t centre = b.Add({c.x, c.y, z}, kToward, {0.5f, 0.5f}, inner);
  uint32_t first = 0;
  for (int i = 0; i <= segments; ++i) {
    float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
    uint32_t k = b.Add({c.x + radii.x * std::cos(a), c.y + radii.y * std::sin(a), z}, kToward, {0, 0}, outer);
    if (i == 0) first = k;
  }
  for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) b.Triangle(centre, first + i, first + i + 1);
}

// A thick stroke along points with round ends.
void Stroke(ShapeBuilder& b, const std::vector<vec2>& pts, float width, float z, vec4 col) {
  float half = width * 0.5f;
  uint32_t first = static_cast<uint32_t>(b.vertices.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    vec2 d = pts[std::min(i + 1, pts.size() - 1)] - pts[i > 0 ? i - 1 : 0];
    vec2 side = glm::normalize(vec2(-d.y, d.x)) * half;
    b.Add({pts[i].x - side.x, pts[i].y - side.y, z}, kToward, {0, 0}, col);
    b.Add({pts[i].x + side.x, pts[i].y + side.y, z}, kToward, {0, 1}, col);
  }
  for (uint32_t i = 0; i + 1 < pts.size(); ++i) {
    uint32_t a = first + i * 2;
    b.Quad(a, a + 2, a + 3, a + 1);
  }
  Fan(b, pts.front(), {half, half}, z, col, col, 20);
  Fan(b, pts.back(), {half, half}, z, col, col, 20);
}

std::vector<vec2> ArcPoints(vec2 c, float r, float from_deg, float to_deg, int steps) {
  std::vector<vec2> out;
  for (int i = 0; i <= steps; ++i) {
    float a = glm::radians(from_deg + (to_deg - from_deg) * static_cast<float>(i) / static_cast<float>(steps));
    out.push_back(c + r * vec2(std::cos(a), std::sin(a)));
  }
  return out;
}

std::shared_ptr<Mesh> FailFace() {
  ShapeBuilder b;
  const vec4 rim = Hex(0xF08C12), face_top = Hex(0xFFE27A), face_low = Hex(0xFFC53D), ink = Hex(0x3B2A2A),
             glint = Hex(0xFFFFFF), tear = Hex(0x5AA9FF), tear_light = Hex(0xB9DCFF), cheek = Hex(0xFFAE5C);
  Fan(b, {0, 0}, {0.5f, 0.5f}, 0.0f, rim, rim, 96);
  // The face: lighter at the top, as if lit from above.
  {
    constexpr int kSeg = 96;
    uint32_t centre = b.Add({0, 0.05f, -0.004f}, kToward, {0.5f, 0.5f}, glm::mix(face_low, face_top, 0.6f));
    uint32_t first = 0;
    for (int i = 0; i <= kSeg; ++i) {
      float a = glm::two_pi<float>() * static_cast<float>(i) / kSeg;
      float y = 0.455f * std::sin(a);
      vec4 c = glm::mix(face_low, face_top, glm::clamp(0.5f + y * 1.1f, 0.0f, 1.0f));
      uint32_t k = b.Add({0.455f * std::cos(a), y, -0.004f}, kToward, {0, 0}, c);
      if (i == 0) first = k;
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(kSeg); ++i) b.Triangle(centre, first + i, first + i + 1);
  }
  for (float sx : {-1.0f, 1.0f}) {
    Fan(b, {sx * 0.25f, -0.1f}, {0.075f, 0.05f}, -0.006f, glm::mix(cheek, face_low, 0.3f), face_low, 32);
    Fan(b, {sx * 0.17f, 0.06f}, {0.062f, 0.078f}, -0.008f, ink, ink, 40);
    Fan(b, {sx * 0.17f + 0.02f, 0.085f}, {0.02f, 0.022f}, -0.011f, glint, glint, 20);
    // Brows slanting up towards the middle: sorrow.
    Stroke(b, {{sx * 0.26f, 0.19f}, {sx * 0.17f, 0.225f}, {sx * 0.08f, 0.245f}}, 0.035f, -0.009f, ink);
  }
  // A frown.
  Stroke(b, ArcPoints({0, -0.27f}, 0.16f, 55, 125, 16), 0.045f, -0.009f, ink);
  // A tear under the right eye: a drop, pointed at the top.
  {
    vec2 c(0.205f, -0.06f);
    uint32_t centre = b.Add({c.x, c.y, -0.012f}, kToward, {0.5f, 0.5f}, tear_light);
    uint32_t first = 0;
    constexpr int kSeg = 40;
    for (int i = 0; i <= kSeg; ++i) {
      float a = glm::two_pi<float>() * static_cast<float>(i) / kSeg;
      float r = 0.045f;
      vec2 p = c + vec2(r * std::cos(a), r * std::sin(a));
      // Pull the top into a point.
      float up = std::max(0.0f, std::sin(a));
      p.y += up * up * up * 0.05f;
      p.x -= std::cos(a) * up * up * 0.02f;
      uint32_t k = b.Add({p.x, p.y, -0.012f}, kToward, {0, 0}, tear);
      if (i == 0) first = k;
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(kSeg); ++i) b.Triangle(centre, first + i, first + i + 1);
  }
  return b.Finish("FailFace");
}

struct Entry {
  const char* name;
  std::shared_ptr<Mesh> (*build)();
};
constexpr Entry kShapes[] = {
    {"Coin", Coin}, {"GoalNet", GoalNet}, {"Pennant", Pennant}, {"CheckerBar", CheckerBar}, {"FailFace", FailFace},
};

}  // namespace

std::shared_ptr<Mesh> ShapeMesh(std::string_view name) {
  for (const Entry& e : kShapes) {
    if (name != e.name) continue;
    if (auto found = Meshes::Find(e.name)) return found;
    std::shared_ptr<Mesh> mesh = e.build();
    Meshes::Add(e.name, mesh);
    return mesh;
  }
  return nullptr;
}

}  // namespace platform
