/*
 * Generates primitive meshes in code and puts them on scene objects. Round shapes are profiles
 * turned about the y axis, while flat ones are laid out corner by corner; both feed one Builder,
 * which settles the winding from the normals, so shape code may list corners in either direction.
 * PrimitiveMesh looks in the Meshes registry before building, so objects made by CreatePrimitive
 * share one mesh per type.
 */
#include "platform/render/Primitives.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"

namespace platform {
namespace {

// The order must match PrimitiveType, because names and values are converted by casting the index.
// A type added without a name here would read past the end.
constexpr std::array<const char*, 8> kNames = {"Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad", "Disc", "Ring"};

struct Builder {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;

  // Returns the new vertex's index, which the caller keeps for building triangles.
  uint32_t Add(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    vertices.push_back({p, n, uv});
    return static_cast<uint32_t>(vertices.size() - 1);
  }
  // Adds a triangle wound so that cross(b - a, c - a) points along the vertices' normals; drops
  // triangles with no area (the poles of a lathe).
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    glm::vec3 pa = vertices[a].position, pb = vertices[b].position, pc = vertices[c].position;
    glm::vec3 cr = glm::cross(pb - pa, pc - pa);
    // This is the squared length of the cross product, so triangles below an area of about 5e-8
    // go. A tolerance is needed because the cosine of 90 degrees in float isn't exactly 0, which
    // leaves a sphere's pole ring with a tiny radius. Only indices are skipped; the vertices stay.
    if (glm::dot(cr, cr) < 1e-14f) return;
    glm::vec3 n = vertices[a].normal + vertices[b].normal + vertices[c].normal;
    // Swapping two corners reverses the winding. The summed normals decide, so they must be set
    // before the triangle is added.
    if (glm::dot(cr, n) < 0.0f) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
  }
  // Corners go round the edge in either direction; the quad is split along the diagonal from a to
  // c.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
};

// A point of a profile turned about the y axis: radius, height, and the normal in the (r, y) plane.
struct ProfilePoint {
  float r, y, nr, ny;
};

// Turns each polyline of the profile about the y axis; each polyline is one smooth surface.
void Lathe(Builder& b, const std::vector<std::vector<ProfilePoint>>& strips, int segments) {
  // Strips share no vertices, so where two meet the normals stay separate and the edge looks hard,
  // as between a cylinder's cap and side.
  for (const auto& strip : strips) {
    uint32_t base = static_cast<uint32_t>(b.vertices.size());
    float total = 0.0f;
    // Distance along the profile sets v, so the texture isn't squeezed where points lie close
    // together. On the disc, the top face ends at 0.45 of about 1.155, giving v of about 0.61
    // there.
    std::vector<float> along(strip.size(), 0.0f);
    for (size_t k = 1; k < strip.size(); ++k) {
      total += std::hypot(strip[k].r - strip[k - 1].r, strip[k].y - strip[k - 1].y);
      along[k] = total;
    }
    for (size_t k = 0; k < strip.size(); ++k) {
      const ProfilePoint& p = strip[k];
      glm::vec2 n = glm::normalize(glm::vec2(p.nr, p.ny));
      // The last column repeats the first position with u = 1 instead of 0; without it the final
      // segment would run the texture backwards across its whole width.
      for (int j = 0; j <= segments; ++j) {
        float a = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
        float c = std::cos(a), s = std::sin(a);
        b.Add({p.r * c, p.y, p.r * s}, {n.x * c, n.y, n.x * s},
              {static_cast<float>(j) / static_cast<float>(segments), total > 0 ? 1.0f - along[k] / total : 0.0f});
      }
    }
    uint32_t row = static_cast<uint32_t>(segments + 1);
    // Writing k + 1 < size, not k < size - 1, keeps an empty strip from wrapping round to a huge
    // count.
    for (uint32_t k = 0; k + 1 < strip.size(); ++k)
      for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
        uint32_t a = base + k * row + j;
        b.Quad(a, a + 1, a + row + 1, a + row);
      }
  }
}

void Cube(Builder& b) {
  // Each face: its normal and two axes spanning it.
  const std::array<std::array<glm::vec3, 3>, 6> faces = {{
      {glm::vec3(1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)},
      {glm::vec3(-1, 0, 0), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0)},
      {glm::vec3(0, 1, 0), glm::vec3(1, 0, 0), glm::vec3(0, 0, 1)},
      {glm::vec3(0, -1, 0), glm::vec3(1, 0, 0), glm::vec3(0, 0, -1)},
      {glm::vec3(0, 0, 1), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0)},
      {glm::vec3(0, 0, -1), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)},
  }};
  // Each face adds its own four vertices, 24 in all, because a shared corner could hold only one
  // normal. The u and v axes set how the texture lies; Triangle handles the winding.
  for (const auto& f : faces) {
    glm::vec3 n = f[0], u = f[1], v = f[2];
    glm::vec3 c = n * 0.5f;
    uint32_t i0 = b.Add(c - u * 0.5f - v * 0.5f, n, {0, 0});
    uint32_t i1 = b.Add(c + u * 0.5f - v * 0.5f, n, {1, 0});
    uint32_t i2 = b.Add(c + u * 0.5f + v * 0.5f, n, {1, 1});
    uint32_t i3 = b.Add(c - u * 0.5f + v * 0.5f, n, {0, 1});
    b.Quad(i0, i1, i2, i3);
  }
}

// Builds a flat, upward-facing square centred on the origin. Ten cells a side give 11 x 11 = 121
// vertices and 200 triangles; cells must be above 0, as it is a divisor.
void Grid(Builder& b, float size, int cells) {
  uint32_t row = static_cast<uint32_t>(cells + 1);
  for (int iz = 0; iz <= cells; ++iz)
    for (int ix = 0; ix <= cells; ++ix) {
      float fx = static_cast<float>(ix) / static_cast<float>(cells);
      float fz = static_cast<float>(iz) / static_cast<float>(cells);
      b.Add({(fx - 0.5f) * size, 0.0f, (fz - 0.5f) * size}, {0, 1, 0}, {fx, fz});
    }
  for (uint32_t iz = 0; iz < static_cast<uint32_t>(cells); ++iz)
    for (uint32_t ix = 0; ix < static_cast<uint32_t>(cells); ++ix) {
      uint32_t a = iz * row + ix;
      b.Quad(a, a + 1, a + row + 1, a + row);
    }
}

// Angles are measured from the outward r axis, with 90 degrees straight up. Both ends are
// included, so 8 steps give 9 points: the capsule's top runs from (0, 1) to (0.5, 0.5). steps must
// be above 0.
std::vector<ProfilePoint> Arc(glm::vec2 centre, float radius, float from_deg, float to_deg, int steps) {
  std::vector<ProfilePoint> out;
  for (int i = 0; i <= steps; ++i) {
    float a = glm::radians(from_deg + (to_deg - from_deg) * static_cast<float>(i) / static_cast<float>(steps));
    float nr = std::cos(a), ny = std::sin(a);
    out.push_back({centre.x + radius * nr, centre.y + radius * ny, nr, ny});
  }
  return out;
}

}  // namespace

const char* PrimitiveName(PrimitiveType type) { return kNames[static_cast<size_t>(type)]; }

// The match is exact, including case; an unknown name gives nullopt.
std::optional<PrimitiveType> PrimitiveFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return static_cast<PrimitiveType>(i);
  return std::nullopt;
}

std::shared_ptr<Mesh> BuildPrimitiveMesh(PrimitiveType type) {
  Builder b;
  // Enough segments for smooth silhouettes at phone sizes, few enough for a software rasteriser.
  constexpr int kSegments = 32;
  switch (type) {
    case PrimitiveType::Cube:
      Cube(b);
      break;
    case PrimitiveType::Sphere:
      Lathe(b, {Arc({0, 0}, 0.5f, 90, -90, 16)}, kSegments);
      break;
    case PrimitiveType::Cylinder:
      // Three strips, the top cap, side and bottom cap, keep both rims sharp.
      Lathe(b,
            {{{0, 1, 0, 1}, {0.5f, 1, 0, 1}}, {{0.5f, 1, 1, 0}, {0.5f, -1, 1, 0}}, {{0.5f, -1, 0, -1}, {0, -1, 0, -1}}},
            kSegments);
      break;
    case PrimitiveType::Capsule: {
      auto top = Arc({0, 0.5f}, 0.5f, 90, 0, 8);
      auto bottom = Arc({0, -0.5f}, 0.5f, 0, -90, 8);
      // The top arc ends at (0.5, 0.5) and the bottom one starts at (0.5, -0.5), both with outward
      // normals, so joining them forms the straight side with smooth shading.
      top.insert(top.end(), bottom.begin(), bottom.end());
      Lathe(b, {top}, kSegments);
      break;
    }
    case PrimitiveType::Plane:
      Grid(b, 10.0f, 10);
      break;
    case PrimitiveType::Quad: {
      uint32_t i0 = b.Add({-0.5f, -0.5f, 0}, {0, 0, -1}, {0, 0});
      uint32_t i1 = b.Add({0.5f, -0.5f, 0}, {0, 0, -1}, {1, 0});
      uint32_t i2 = b.Add({0.5f, 0.5f, 0}, {0, 0, -1}, {1, 1});
      uint32_t i3 = b.Add({-0.5f, 0.5f, 0}, {0, 0, -1}, {0, 1});
      b.Quad(i0, i1, i2, i3);
      break;
    }
    case PrimitiveType::Disc: {
      // Flat top and bottom joined by a rounded rim: the highlight runs round the edge.
      constexpr float kR = 0.5f, kH = 0.1f, kBevel = 0.05f;
      // The centre points share their normals with the arc ends beside them, so the faces stay
      // flat within a single smooth strip.
      std::vector<ProfilePoint> p = {{0, kH, 0, 1}};
      auto upper = Arc({kR - kBevel, kH - kBevel}, kBevel, 90, 0, 3);
      auto lower = Arc({kR - kBevel, -kH + kBevel}, kBevel, 0, -90, 3);
      p.insert(p.end(), upper.begin(), upper.end());
      p.insert(p.end(), lower.begin(), lower.end());
      p.push_back({0, -kH, 0, -1});
      Lathe(b, {p}, 40);
      break;
    }
    case PrimitiveType::Ring:
      Lathe(b, {{{0.4f, 0, 0, 1}, {0.5f, 0, 0, 1}}}, 40);
      break;
  }
  auto mesh = std::make_shared<Mesh>(PrimitiveName(type));
  mesh->SetData(std::move(b.vertices), std::move(b.indices));
  return mesh;
}

std::shared_ptr<Mesh> PrimitiveMesh(PrimitiveType type) {
  // The name is the key, so a mesh already registered under it is returned instead of a built one.
  // Editing the result changes it for every object showing it.
  if (auto found = Meshes::Find(PrimitiveName(type))) return found;
  auto mesh = BuildPrimitiveMesh(type);
  Meshes::Add(PrimitiveName(type), mesh);
  return mesh;
}

SceneObject& CreatePrimitive(World& world, PrimitiveType type, std::string name, bool with_collider) {
  SceneObject& o = world.CreateObject(name.empty() ? std::string(PrimitiveName(type)) : std::move(name));
  MeshRenderer& r = o.AddComponent<MeshRenderer>();
  r.SetMesh(PrimitiveMesh(type));
  if (!with_collider) return o;
  switch (type) {
    case PrimitiveType::Cube:
      o.AddComponent<BoxCollider>();
      break;
    case PrimitiveType::Quad:
      // The quad has no thickness, so its box gets a thin depth of 0.01.
      o.AddComponent<BoxCollider>().SetSize({1.0f, 1.0f, 0.01f});
      break;
    case PrimitiveType::Sphere:
      o.AddComponent<SphereCollider>();
      break;
    case PrimitiveType::Cylinder:
      o.AddComponent<CylinderCollider>();
      break;
    case PrimitiveType::Disc: {
      CylinderCollider& c = o.AddComponent<CylinderCollider>();
      // Matches the disc mesh, which reaches 0.1 above and below its centre.
      c.SetHeight(0.2f);
      break;
    }
    case PrimitiveType::Capsule:
      o.AddComponent<CapsuleCollider>();
      break;
    case PrimitiveType::Plane:
      o.AddComponent<PlaneCollider>();
      break;
    case PrimitiveType::Ring:
      break;
  }
  return o;
}

}  // namespace platform
