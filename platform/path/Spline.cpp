#include "platform/path/Spline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace platform {
namespace {

constexpr float kSamePoint = 1e-4f;  // metres: closer control points are one point

// Five-point Gauss-Legendre on [-1, 1]: exact for the polynomial part of a cubic's speed and
// far below a micrometre per table step for the square root.
constexpr float kGaussX[5] = {0.0f, -0.5384693101f, 0.5384693101f, -0.9061798459f, 0.9061798459f};
constexpr float kGaussW[5] = {0.5688888889f, 0.4786286705f, 0.4786286705f, 0.2369268851f, 0.2369268851f};

glm::vec3 SafeNormalize(glm::vec3 v, glm::vec3 fallback) {
  const float len = glm::length(v);
  return len > 1e-8f ? v / len : fallback;
}

// The squared distance from q to the chord a-b and the fraction along it of the nearest point.
float ChordDistance2(glm::vec3 q, glm::vec3 a, glm::vec3 b, float& frac) {
  const glm::vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  frac = len2 > 0.0f ? std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  const glm::vec3 d = q - (a + frac * ab);
  return glm::dot(d, d);
}

}  // namespace

void Spline::SetPoints(std::vector<glm::vec3> points, bool closed) {
  Points = std::move(points);
  Closed = closed;
  Rebuild();
}

void Spline::Awake() {
  if (!Points.empty()) Rebuild();
}

void Spline::Start() {
  if (version_ == 0) Rebuild();
}

void Spline::LateUpdate() {
  // A path carried by a moving object follows it; one that stands still costs a compare.
  if (GetTransform().LocalToWorldMatrix() != built_placement_) Rebuild();
}

void Spline::Rebuild() {
  ++version_;
  ready_ = false;
  segments_.clear();
  table_s_.clear();
  table_pos_.clear();
  table_tan_.clear();
  segment_count_ = 0;
  length_ = 0.0f;

  const Transform& tr = GetTransform();
  built_placement_ = tr.LocalToWorldMatrix();
  up_ = SafeNormalize(tr.Up(), glm::vec3(0.0f, 1.0f, 0.0f));

  std::vector<glm::vec3> pts;
  pts.reserve(Points.size());
  for (const glm::vec3& p : Points) {
    const glm::vec3 w = tr.TransformPoint(p);
    if (pts.empty() || glm::length(w - pts.back()) > kSamePoint) pts.push_back(w);
  }
  if (Closed && pts.size() > 1 && glm::length(pts.back() - pts.front()) <= kSamePoint) pts.pop_back();
  const size_t need = Closed ? 3 : 2;
  if (pts.size() < need) {
    Log::DiagError("Spline on '" + GetSceneObject().Path() + "': field 'Points' holds " + std::to_string(pts.size()) +
                   " distinct points; " + (Closed ? "a closed" : "an open") + " spline needs " + std::to_string(need) +
                   "; it stays unbuilt");
    return;
  }
  const float alpha = std::isfinite(Alpha) ? std::clamp(Alpha, 0.0f, 1.0f) : 0.5f;
  per_segment_ = std::clamp(SamplesPerSegment, 4, 256);

  const int n = static_cast<int>(pts.size());
  segment_count_ = Closed ? n : n - 1;
  segments_.reserve(static_cast<size_t>(segment_count_));
  for (int i = 0; i < segment_count_; ++i) {
    const glm::vec3 p1 = pts[static_cast<size_t>(i)];
    const glm::vec3 p2 = pts[static_cast<size_t>((i + 1) % n)];
    // Past an open end the missing neighbour is the mirror of the next point, so the curve
    // leaves its end heading straight at its neighbour.
    const glm::vec3 p0 = (i > 0 || Closed) ? pts[static_cast<size_t>((i - 1 + n) % n)] : 2.0f * p1 - p2;
    const glm::vec3 p3 = (i + 2 < n || Closed) ? pts[static_cast<size_t>((i + 2) % n)] : 2.0f * p2 - p1;
    auto knot = [alpha](glm::vec3 a, glm::vec3 b) { return std::max(std::pow(glm::length(b - a), alpha), 1e-4f); };
    const float d01 = knot(p0, p1), d12 = knot(p1, p2), d23 = knot(p2, p3);
    // The tangents of the non-uniform Catmull-Rom, scaled to the segment's own 0..1 parameter.
    const glm::vec3 m1 = d12 * ((p1 - p0) / d01 - (p2 - p0) / (d01 + d12) + (p2 - p1) / d12);
    const glm::vec3 m2 = d12 * ((p2 - p1) / d12 - (p3 - p1) / (d12 + d23) + (p3 - p2) / d23);
    segments_.push_back({p1, m1, -3.0f * p1 - 2.0f * m1 + 3.0f * p2 - m2, 2.0f * p1 + m1 - 2.0f * p2 + m2});
  }

  const int samples = segment_count_ * per_segment_ + 1;
  table_s_.reserve(static_cast<size_t>(samples));
  table_pos_.reserve(static_cast<size_t>(samples));
  table_tan_.reserve(static_cast<size_t>(samples));
  float s = 0.0f;
  glm::vec3 last_tangent = SafeNormalize(pts[1] - pts[0], glm::vec3(0.0f, 0.0f, 1.0f));
  for (int k = 0; k < samples; ++k) {
    const int seg = std::min(k / per_segment_, segment_count_ - 1);
    const float t = static_cast<float>(k - seg * per_segment_) / static_cast<float>(per_segment_);
    const Segment& sg = segments_[static_cast<size_t>(seg)];
    if (k > 0) {
      // The step from the previous entry, on that entry's segment (the first entry of a segment
      // closes the step at the end of the one before).
      const int prev = (k - 1) / per_segment_;
      const float t0 = static_cast<float>(k - 1 - prev * per_segment_) / static_cast<float>(per_segment_);
      s += ArcLength(segments_[static_cast<size_t>(prev)], t0, t0 + 1.0f / static_cast<float>(per_segment_));
    }
    last_tangent = SafeNormalize(sg.Velocity(t), last_tangent);
    table_s_.push_back(s);
    table_pos_.push_back(sg.At(t));
    table_tan_.push_back(last_tangent);
  }
  length_ = s;
  ready_ = length_ > 0.0f;
}

const Spline::Segment& Spline::Locate(float u, float& t) const {
  const int seg = std::clamp(static_cast<int>(std::floor(u)), 0, segment_count_ - 1);
  t = std::clamp(u - static_cast<float>(seg), 0.0f, 1.0f);
  return segments_[static_cast<size_t>(seg)];
}

float Spline::ArcLength(const Segment& s, float t0, float t1) const {
  const float h = 0.5f * (t1 - t0), m = 0.5f * (t1 + t0);
  float sum = 0.0f;
  for (int i = 0; i < 5; ++i) sum += kGaussW[i] * glm::length(s.Velocity(m + h * kGaussX[i]));
  return sum * h;
}

float Spline::TfToDistance(float tf) const {
  if (!ready_) return 0.0f;
  const float u = std::clamp(tf, 0.0f, 1.0f) * static_cast<float>(segment_count_);
  const int k = std::clamp(static_cast<int>(std::floor(u * static_cast<float>(per_segment_))), 0, Samples() - 2);
  const int seg = std::min(k / per_segment_, segment_count_ - 1);
  const float tk = static_cast<float>(k - seg * per_segment_) / static_cast<float>(per_segment_);
  const float t = std::clamp(u - static_cast<float>(seg), 0.0f, 1.0f);
  return table_s_[static_cast<size_t>(k)] + ArcLength(segments_[static_cast<size_t>(seg)], tk, t);
}

float Spline::DistanceToTf(float distance) const {
  if (!ready_) return 0.0f;
  const float d = std::isfinite(distance) ? std::clamp(distance, 0.0f, length_) : 0.0f;
  const auto it = std::upper_bound(table_s_.begin(), table_s_.end(), d);
  const int k = std::clamp(static_cast<int>(it - table_s_.begin()) - 1, 0, Samples() - 2);
  const float total = static_cast<float>(segment_count_ * per_segment_);
  const float lo = static_cast<float>(k) / total, hi = static_cast<float>(k + 1) / total;
  const float s0 = table_s_[static_cast<size_t>(k)], s1 = table_s_[static_cast<size_t>(k + 1)];
  float tf = s1 > s0 ? lo + (hi - lo) * (d - s0) / (s1 - s0) : lo;
  // Newton on the exact arc length: the table's straight-line guess is already close.
  for (int i = 0; i < 4; ++i) {
    const float err = TfToDistance(tf) - d;
    if (std::abs(err) < 1e-6f * std::max(1.0f, length_)) break;
    float t = 0.0f;
    const Segment& s = Locate(tf * static_cast<float>(segment_count_), t);
    const float speed = glm::length(s.Velocity(t)) * static_cast<float>(segment_count_);
    if (speed < 1e-8f) break;
    tf = std::clamp(tf - err / speed, lo, hi);
  }
  return tf;
}

glm::vec3 Spline::GetPosition(float tf) const {
  if (!ready_) return glm::vec3(0.0f);
  float t = 0.0f;
  const Segment& s = Locate(std::clamp(tf, 0.0f, 1.0f) * static_cast<float>(segment_count_), t);
  return s.At(t);
}

glm::vec3 Spline::GetPositionFast(float tf) const {
  if (!ready_) return glm::vec3(0.0f);
  const float f = std::clamp(tf, 0.0f, 1.0f) * static_cast<float>(segment_count_ * per_segment_);
  const int k = std::clamp(static_cast<int>(f), 0, Samples() - 2);
  const float w = f - static_cast<float>(k);
  return glm::mix(table_pos_[static_cast<size_t>(k)], table_pos_[static_cast<size_t>(k + 1)], w);
}

glm::vec3 Spline::GetTangent(float tf) const {
  if (!ready_) return glm::vec3(0.0f, 0.0f, 1.0f);
  float t = 0.0f;
  const Segment& s = Locate(std::clamp(tf, 0.0f, 1.0f) * static_cast<float>(segment_count_), t);
  return SafeNormalize(s.Velocity(t), GetTangentFast(tf));
}

glm::vec3 Spline::GetTangentFast(float tf) const {
  if (!ready_) return glm::vec3(0.0f, 0.0f, 1.0f);
  const float f = std::clamp(tf, 0.0f, 1.0f) * static_cast<float>(segment_count_ * per_segment_);
  const int k = std::clamp(static_cast<int>(f), 0, Samples() - 2);
  const float w = f - static_cast<float>(k);
  const glm::vec3 a = table_tan_[static_cast<size_t>(k)];
  return SafeNormalize(glm::mix(a, table_tan_[static_cast<size_t>(k + 1)], w), a);
}

glm::vec3 Spline::GetUp(float) const { return up_; }

float Spline::GetNearestPointTf(glm::vec3 q) const {
  if (!ready_) return -1.0f;
  // The nearest chord of the table, then Newton on the cubic around it.
  int best_k = 0;
  float best_frac = 0.0f, best_d2 = std::numeric_limits<float>::max();
  for (int k = 0; k + 1 < Samples(); ++k) {
    float frac = 0.0f;
    const float d2 = ChordDistance2(q, table_pos_[static_cast<size_t>(k)], table_pos_[static_cast<size_t>(k + 1)], frac);
    if (d2 < best_d2) {
      best_d2 = d2;
      best_k = k;
      best_frac = frac;
    }
  }
  const float per = static_cast<float>(per_segment_);
  const float segs = static_cast<float>(segment_count_);
  const float u0 = (static_cast<float>(best_k) + best_frac) / per;
  float lo = (static_cast<float>(best_k) - 1.0f) / per, hi = (static_cast<float>(best_k) + 2.0f) / per;
  if (!Closed) {
    lo = std::max(lo, 0.0f);
    hi = std::min(hi, segs);
  }
  auto wrap = [&](float u) {
    if (!Closed) return std::clamp(u, 0.0f, segs);
    u = std::fmod(u, segs);
    return u < 0.0f ? u + segs : u;
  };
  auto distance2 = [&](float u) {
    float t = 0.0f;
    const glm::vec3 d = Locate(wrap(u), t).At(t) - q;
    return glm::dot(d, d);
  };
  float u = u0;
  for (int i = 0; i < 8; ++i) {
    float t = 0.0f;
    const Segment& s = Locate(wrap(u), t);
    const glm::vec3 p = s.At(t), v = s.Velocity(t), a = s.Acceleration(t);
    const float g = glm::dot(p - q, v);
    const float gp = glm::dot(v, v) + glm::dot(p - q, a);
    if (gp <= 1e-12f) break;
    const float next = std::clamp(u - g / gp, lo, hi);
    if (std::abs(next - u) < 1e-7f) break;
    u = next;
  }
  if (distance2(u0) < distance2(u)) u = u0;
  u = wrap(u);
  float tf = u / segs;
  if (Closed && tf >= 1.0f) tf = 0.0f;
  return tf;
}

}  // namespace platform
