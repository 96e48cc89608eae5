/*
 * Keeps a line's points and derives its width profile and world bounds from them. Enabling and
 * disabling move the component in and out of the live set. The point setters edit Positions
 * directly, and WorldBounds recomputes from it on every call, so no cached box can go stale.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <glm/common.hpp>

#include "platform/core/SceneObject.h"

namespace platform {

// Remove does nothing for a component that is not in the set, so destruction after OnDisable is
// fine.
LineRenderer::~LineRenderer() { LiveSet<LineRenderer>::Remove(this); }
void LineRenderer::OnEnable() { LiveSet<LineRenderer>::Add(this); }
void LineRenderer::OnDisable() { LiveSet<LineRenderer>::Remove(this); }

std::shared_ptr<Material> LineRenderer::DefaultMaterial() const { return DefaultLineMaterial(); }

void LineRenderer::SetPositionCount(int count) {
  // Growing two points A, B to four gives A, B, B, B, so the added segments have no length until
  // they are set.
  glm::vec3 fill = Positions.empty() ? glm::vec3(0.0f) : Positions.back();
  Positions.resize(static_cast<size_t>(std::max(0, count)), fill);
}

void LineRenderer::SetPosition(int index, glm::vec3 position) {
  if (index < 0 || index >= PositionCount())
    throw std::out_of_range("LineRenderer.SetPosition: index " + std::to_string(index) + " outside the " +
                            std::to_string(PositionCount()) + " points");
  Positions[static_cast<size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
  if (Positions.empty()) return glm::vec3(0.0f);
  // Must come before the cast: a negative index would turn into a huge size_t and select the last
  // point instead of the first.
  if (index < 0) index = 0;
  return Positions[std::min(static_cast<size_t>(index), Positions.size() - 1)];
}

void LineRenderer::SetPositions(const std::vector<glm::vec3>& points) { Positions.assign(points.begin(), points.end()); }

float LineRenderer::WidthAt(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  // Widths of 0.12 and 0.03 give 0.075 at t = 0.5 with an empty curve.
  return glm::mix(StartWidth, EndWidth, t) * WidthCurve.Evaluate(t);
}

Bounds LineRenderer::WorldBounds() const {
  const Transform& tr = GetSceneObject().GetTransform();
  if (Positions.empty()) return Bounds{tr.Position(), glm::vec3(0.0f)};
  // Each point is taken to world space before the min and max, so the box stays aligned to the
  // world axes even when the object is rotated.
  auto world = [&](glm::vec3 p) { return UseWorldSpace ? p : tr.TransformPoint(p); };
  glm::vec3 lo = world(Positions[0]), hi = lo;
  for (const glm::vec3& p : Positions) {
    glm::vec3 w = world(p);
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  float pad = std::max(StartWidth, EndWidth) * 0.5f;
  return Bounds::FromMinMax(lo - pad, hi + pad);
}

}  // namespace platform
