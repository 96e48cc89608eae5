#include "platform/render/PathRibbon.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"

namespace platform {
namespace {

glm::vec2 Flat(const glm::vec3& p) { return {p.x, p.z}; }
glm::vec3 Lift(glm::vec2 p) { return {p.x, 0.0f, p.y}; }

}  // namespace

std::vector<glm::vec3> PathRibbon::RoundedPath(const std::vector<glm::vec3>& points, float radius, float extension) {
  std::vector<glm::vec2> p;
  for (const glm::vec3& q : points)
    if (p.empty() || glm::distance(p.back(), Flat(q)) > 1e-4f) p.push_back(Flat(q));
  std::vector<glm::vec3> out;
  if (p.size() < 2) return out;
  glm::vec2 d0 = glm::normalize(p[1] - p[0]);
  glm::vec2 dn = glm::normalize(p.back() - p[p.size() - 2]);
  p.front() -= d0 * extension;
  p.back() += dn * extension;
  out.push_back(Lift(p.front()));
  for (size_t i = 1; i + 1 < p.size(); ++i) {
    glm::vec2 a = p[i] - p[i - 1], b = p[i + 1] - p[i];
    float la = glm::length(a), lb = glm::length(b);
    glm::vec2 da = a / la, db = b / lb;
    float turn = std::acos(std::clamp(glm::dot(da, db), -1.0f, 1.0f));
    if (turn < glm::radians(1.0f)) {
      out.push_back(Lift(p[i]));
      continue;
    }
    // The arc touches both legs; it never takes more than half of either leg.
    float tangent = std::min({radius * std::tan(turn * 0.5f), la * 0.5f, lb * 0.5f});
    float r = tangent / std::tan(turn * 0.5f);
    glm::vec2 start = p[i] - da * tangent;
    float side = da.x * db.y - da.y * db.x > 0.0f ? 1.0f : -1.0f;  // left turn: centre on the left
    glm::vec2 left(-da.y, da.x);
    glm::vec2 centre = start + left * (side * r);
    int steps = std::max(2, static_cast<int>(std::ceil(glm::degrees(turn) / 5.0f)));
    glm::vec2 from = start - centre;
    for (int k = 0; k <= steps; ++k) {
      float t = side * turn * static_cast<float>(k) / static_cast<float>(steps);
      float c = std::cos(t), s = std::sin(t);
      out.push_back(Lift(centre + glm::vec2(from.x * c - from.y * s, from.x * s + from.y * c)));
    }
  }
  out.push_back(Lift(p.back()));
  return out;
}

void PathRibbon::Awake() { Rebuild(); }

void PathRibbon::Rebuild() {
  float half = std::max(Width * 0.5f, 0.01f);
  std::vector<glm::vec3> path = RoundedPath(Points, std::max(CornerRadius, half + 0.2f), EndExtension);
  std::vector<MeshVertex> vertices;
  std::vector<glm::vec4> colors;
  std::vector<uint32_t> indices;
  if (path.size() >= 2) {
    // Across the ribbon: border, the stripe, the lane, the stripe, border.
    float in = std::clamp(EdgeInset, 0.0f, half * 0.5f);
    float stripe = std::clamp(EdgeWidth, 0.0f, half * 0.5f - in);
    const std::array<float, 8> offsets = {-half, -half + in, -half + in, -half + in + stripe,
                                          half - in - stripe, half - in, half - in, half};
    const std::array<glm::vec4, 8> cols = {BorderColor, BorderColor, EdgeColor, CenterColor,
                                           CenterColor, EdgeColor, BorderColor, BorderColor};
    // Pairs (1, 2) and (5, 6) share a place but not a colour, so the stripe's outer side is crisp;
    // its inner side blends into the lane over the stripe's width.
    const uint32_t columns = static_cast<uint32_t>(offsets.size());
    float along = 0.0f;
    for (size_t i = 0; i < path.size(); ++i) {
      glm::vec2 a = Flat(path[i > 0 ? i - 1 : i]), b = Flat(path[i + 1 < path.size() ? i + 1 : i]);
      glm::vec2 d = glm::normalize(b - a);
      glm::vec2 right(d.y, -d.x);
      if (i > 0) along += glm::distance(Flat(path[i - 1]), Flat(path[i]));
      for (uint32_t c = 0; c < columns; ++c) {
        glm::vec2 q = Flat(path[i]) + right * offsets[c];
        vertices.push_back({Lift(q), {0, 1, 0}, {(offsets[c] + half) / (2.0f * half), along}});
        colors.push_back(cols[c]);
      }
    }
    for (uint32_t i = 0; i + 1 < path.size(); ++i)
      for (uint32_t c = 0; c + 1 < columns; ++c) {
        if (c == 1 || c == 5) continue;  // a colour seam, no area
        uint32_t k = i * columns + c, n = k + columns;
        // Wound counter-clockwise seen from above (cross(b - a, c - a) = +y).
        indices.insert(indices.end(), {k, n, k + 1, k + 1, n, n + 1});
      }
  }
  if (!mesh_) mesh_ = std::make_shared<Mesh>("PathRibbon");
  mesh_->SetData(std::move(vertices), std::move(indices));
  mesh_->SetColors(std::move(colors));
  if (MeshRenderer* r = GetSceneObject().GetComponent<MeshRenderer>()) r->SetMesh(mesh_);
}

}  // namespace platform
