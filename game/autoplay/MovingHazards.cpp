#include "game/autoplay/MovingHazards.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include <glm/geometric.hpp>

#include "app/CProductSpecificItemTags.h"
#include "platform/core/Component.h"

namespace game {
namespace {

constexpr float kVerticalMargin = 0.05f;
constexpr int kMostCandidatesTimed = 60;

void CollectSolidColliders(platform::SceneObject& o, std::vector<platform::Collider*>& out) {
  if (!o.ActiveInHierarchy()) return;
  std::vector<platform::Collider*> own;
  o.GetComponents(own);
  for (platform::Collider* c : own)
    if (c->IsEnabled() && !c->IsTrigger()) out.push_back(c);
  for (platform::SceneObject* child : o.Children()) CollectSolidColliders(*child, out);
}

bool TaggedBomb(const platform::SceneObject& o) {
  if (o.CompareTag(CProductSpecificItemTags::Bomb)) return true;
  for (const platform::SceneObject* child : o.Children())
    if (child->ActiveInHierarchy() && TaggedBomb(*child)) return true;
  return false;
}

// The forecasting components under `o`, with the object each moves.
void CollectForecasts(platform::SceneObject& o, std::vector<std::pair<const IMotionForecast*, platform::SceneObject*>>& out) {
  for (platform::SceneObject* child : o.Children()) {
    if (!child->ActiveInHierarchy()) continue;
    for (size_t i = 0; i < child->ComponentCount(); ++i) {
      platform::Component& c = child->ComponentAt(i);
      if (!c.IsEnabled()) continue;
      if (const auto* f = dynamic_cast<const IMotionForecast*>(&c)) {
        // One rule per object: a second forecasting component on it would only say its own part.
        const bool known = std::any_of(out.begin(), out.end(), [child](const auto& e) { return e.second == child; });
        if (!known) out.emplace_back(f, child);
      }
    }
    CollectForecasts(*child, out);
  }
}

}  // namespace

void MovingHazards::Gather(platform::SceneObject& level, glm::vec3 field_min, glm::vec3 field_max,
                           const Options& options) {
  options_ = options;
  movers_.clear();
  std::vector<std::pair<const IMotionForecast*, platform::SceneObject*>> forecasts;
  CollectForecasts(level, forecasts);

  if (swept_.empty() || field_min != field_min_ || field_max != field_max_) {
    const float cell = options_.cell_meter;
    field_min_ = field_min;
    field_max_ = field_max;
    grid_min_ = {field_min.x, field_min.z};
    cols_ = std::max(0, static_cast<int>(std::ceil((field_max.x - field_min.x) / cell)));
    rows_ = std::max(0, static_cast<int>(std::ceil((field_max.z - field_min.z) / cell)));
    swept_.assign(static_cast<size_t>(cols_) * static_cast<size_t>(rows_), 0);
    swept_movers_.clear();
  }

  for (const auto& [forecast, object] : forecasts) {
    std::vector<platform::Collider*> colliders;
    CollectSolidColliders(*object, colliders);
    if (colliders.empty()) continue;  // a trigger (a coin on a train) is nothing to avoid
    Mover m;
    m.object = object;
    m.lethal = TaggedBomb(*object);
    m.margin = m.lethal ? options_.lethal_margin : options_.margin;
    const platform::Transform& tr = object->GetTransform();
    const glm::quat to_local = glm::inverse(tr.Rotation());
    for (platform::Collider* c : colliders) {
      const platform::ColliderShape s = c->Shape(c->GetTransform().LossyScale());
      Shape shape;
      shape.center = to_local * (c->ShapePosition() - tr.Position());
      if (s.kind == platform::ColliderShape::Kind::Sphere) {
        shape.round = true;
        shape.half = glm::vec3(s.radius);
      } else {
        glm::vec3 half = s.half_extents;
        if (s.kind == platform::ColliderShape::Kind::Capsule) {
          half = glm::vec3(s.radius);
          half[s.axis] += s.half_height;
        } else if (s.kind == platform::ColliderShape::Kind::ConvexHull) {
          half = c->LocalBounds().extents * glm::abs(c->GetTransform().LossyScale());
        }
        // A collider turned against its mover: the box around it in the mover's axes.
        const glm::mat3 r = glm::mat3_cast(to_local * c->ShapeRotation());
        glm::vec3 h(0.0f);
        for (int i = 0; i < 3; ++i)
          for (int j = 0; j < 3; ++j) h[i] += std::abs(r[j][i]) * half[j];
        shape.half = h;
      }
      m.shapes.push_back(shape);
    }
    const int n = static_cast<int>(std::ceil(options_.table_horizon_sec / options_.table_step_sec)) + 1;
    m.table.reserve(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
      Pose p{tr.Position(), tr.Rotation()};
      // A mover that cannot tell stays where it stands, as far as the plan knows.
      if (!forecast->ForecastWorldPose(static_cast<float>(k) * options_.table_step_sec, p.position, p.rotation))
        p = Pose{tr.Position(), tr.Rotation()};
      m.table.push_back(p);
    }
    const bool swept = std::any_of(swept_movers_.begin(), swept_movers_.end(),
                                   [object = object](const auto& r) { return r.Get() == object; });
    if (!swept) {
      Sweep(m, *forecast);
      swept_movers_.emplace_back(object);
    }
    movers_.push_back(std::move(m));
  }
}

void MovingHazards::Sweep(const Mover& m, const IMotionForecast& forecast) {
  if (swept_.empty()) return;
  const float cell = options_.cell_meter;
  const platform::Transform& tr = m.object->GetTransform();
  float reach = 0.0f;
  for (const Shape& s : m.shapes) reach = std::max(reach, glm::length(s.center) + glm::length(s.half));
  reach += options_.disc_radius + m.margin;
  const int steps = static_cast<int>(std::ceil(options_.sweep_horizon_sec / options_.sweep_step_sec));
  for (int k = 0; k <= steps; ++k) {
    Pose pose{tr.Position(), tr.Rotation()};
    if (!forecast.ForecastWorldPose(static_cast<float>(k) * options_.sweep_step_sec, pose.position, pose.rotation))
      pose = Pose{tr.Position(), tr.Rotation()};
    const int c0 = std::max(0, static_cast<int>((pose.position.x - reach - grid_min_.x) / cell));
    const int c1 = std::min(cols_ - 1, static_cast<int>((pose.position.x + reach - grid_min_.x) / cell));
    const int r0 = std::max(0, static_cast<int>((pose.position.z - reach - grid_min_.y) / cell));
    const int r1 = std::min(rows_ - 1, static_cast<int>((pose.position.z + reach - grid_min_.y) / cell));
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) {
        uint8_t& mark = swept_[static_cast<size_t>(r) * static_cast<size_t>(cols_) + static_cast<size_t>(c)];
        if (mark) continue;
        const glm::vec3 p(grid_min_.x + (static_cast<float>(c) + 0.5f) * cell, options_.disc_half_height,
                          grid_min_.y + (static_cast<float>(r) + 0.5f) * cell);
        // Half a cell more, so a point anywhere in the cell is covered. A mover's path is exactly
        // known, so a resting disc keeps less room from it than a sliding one.
        if (Hits(m, pose, p, (m.lethal ? options_.rest_margin : options_.rest_margin_soft) + 0.71f * cell)) mark = 1;
      }
  }
}

bool MovingHazards::Owns(const platform::SceneObject& o) const {
  for (const platform::SceneObject* p = &o; p; p = p->Parent())
    for (const Mover& m : movers_)
      if (m.object == p) return true;
  return false;
}

MovingHazards::Pose MovingHazards::PoseAt(const Mover& m, float t) const {
  const float f = std::max(t, 0.0f) / options_.table_step_sec;
  const size_t last = m.table.size() - 1;
  const size_t k = std::min(static_cast<size_t>(f), last);
  if (k >= last) return m.table[last];
  const float w = f - static_cast<float>(k);
  return Pose{glm::mix(m.table[k].position, m.table[k + 1].position, w),
              glm::slerp(m.table[k].rotation, m.table[k + 1].rotation, w)};
}

bool MovingHazards::Hits(const Mover& m, const Pose& pose, glm::vec3 p, float margin) const {
  const float reach = options_.disc_radius + margin;
  const float tall = options_.disc_half_height + kVerticalMargin;
  for (const Shape& s : m.shapes) {
    if (s.round) {
      const glm::vec3 c = pose.position + pose.rotation * s.center;
      const glm::vec3 d = p - c;
      if (std::hypot(d.x, d.z) < s.half.x + reach && std::abs(d.y) < s.half.x + tall) return true;
      continue;
    }
    // In the mover's axes: across (x, z) against the disc's radius, along y against its height.
    const glm::vec3 q = glm::inverse(pose.rotation) * (p - pose.position) - s.center;
    const float ex = std::max(std::abs(q.x) - s.half.x, 0.0f);
    const float ez = std::max(std::abs(q.z) - s.half.z, 0.0f);
    const float ey = std::max(std::abs(q.y) - s.half.y, 0.0f);
    if (std::hypot(ex, ez) < reach && ey < tall) return true;
  }
  return false;
}

bool MovingHazards::RestClear(glm::vec3 p) const {
  if (swept_.empty()) return true;
  const int c = static_cast<int>(std::floor((p.x - grid_min_.x) / options_.cell_meter));
  const int r = static_cast<int>(std::floor((p.z - grid_min_.y) / options_.cell_meter));
  if (c < 0 || r < 0 || c >= cols_ || r >= rows_) return true;
  return swept_[static_cast<size_t>(r) * static_cast<size_t>(cols_) + static_cast<size_t>(c)] == 0;
}

bool MovingHazards::PathClear(const CDiscSlidePredictor& slide, glm::vec3 from, glm::vec3 to, float speed,
                              float delay_sec) const {
  if (movers_.empty()) return true;
  glm::vec3 dir(to.x - from.x, 0.0f, to.z - from.z);
  const float len = glm::length(dir);
  if (len < 1e-4f) return true;
  dir /= len;
  const float stop = slide.StopTime(speed);
  const float step = options_.table_step_sec;
  // The slide's shape in time, stretched to end at `to` (the planner corrects the slide length by
  // what earlier throws actually slid).
  const float whole = slide.SlideDistance(speed);
  const float stretch = whole > 1e-4f ? len / whole : 1.0f;
  for (float tau = 0.0f; tau <= stop + step; tau += step) {
    const glm::vec3 p = from + dir * (stretch * slide.DistanceAfter(speed, tau));
    for (const Mover& m : movers_)
      if (Hits(m, PoseAt(m, delay_sec + tau), p, m.margin)) return false;
  }
  return true;
}

float MovingHazards::SafeWait(const CDiscSlidePredictor& slide, glm::vec3 from, glm::vec3 to, float speed,
                              float delay_sec, float max_wait_sec, float step_sec) const {
  for (float wait = 0.0f; wait <= max_wait_sec + 1e-4f; wait += step_sec)
    if (PathClear(slide, from, to, speed, delay_sec + wait)) return wait;
  return -1.0f;
}

MovingHazards::Choice MovingHazards::Choose(const CDiscSlidePredictor& slide, const std::vector<Candidate>& candidates,
                                            float delay_sec, float max_wait_sec, float step_sec,
                                            float wait_penalty) const {
  std::vector<int> order(candidates.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return candidates[static_cast<size_t>(a)].score > candidates[static_cast<size_t>(b)].score; });
  Choice best;
  float best_value = -std::numeric_limits<float>::max();
  int timed = 0;
  for (int i : order) {
    const Candidate& c = candidates[static_cast<size_t>(i)];
    // Waiting only lowers a throw's worth: none further down the list can do better.
    if (c.score <= best_value || timed++ >= kMostCandidatesTimed) break;
    const float wait = SafeWait(slide, c.from, c.to, c.speed, delay_sec, max_wait_sec, step_sec);
    if (wait < 0.0f) continue;
    const float value = c.score - wait_penalty * wait;
    if (value > best_value) {
      best_value = value;
      best.index = i;
      best.wait_sec = wait;
    }
  }
  return best;
}

}  // namespace game
