/*
 * Builds keyframed curves and evaluates them as cubic Hermite segments, relying on the time order
 * that construction, SetKeys and AddKey establish.
 */
#include "platform/render/Curve.h"

#include <algorithm>

namespace platform {

Curve::Curve(std::vector<CurveKey> k) { SetKeys(std::move(k)); }

Curve Curve::Constant(float value) { return Curve({CurveKey{0.0f, value, 0.0f, 0.0f}}); }

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return Curve({CurveKey{t0, v0, slope, slope}, CurveKey{t1, v1, slope, slope}});
}

Curve Curve::EaseInOut(float v0, float v1) { return Curve({CurveKey{0.0f, v0, 0, 0}, CurveKey{1.0f, v1, 0, 0}}); }

void Curve::AddKey(CurveKey key) {
  // upper_bound places a key after those of equal time, so two keys at one time form a step in the
  // order they were added.
  auto it = std::upper_bound(keys.begin(), keys.end(), key.time,
                             [](float t, const CurveKey& k) { return t < k.time; });
  keys.insert(it, key);
}

void Curve::SetKeys(std::vector<CurveKey> new_keys) {
  keys = std::move(new_keys);
  std::stable_sort(keys.begin(), keys.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

float Curve::Evaluate(float t) const {
  if (keys.empty()) return 1.0f;
  if (keys.size() == 1 || t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // Few keys in practice: a linear walk beats a binary search.
  size_t i = 1;
  while (keys[i].time < t) ++i;
  const CurveKey& a = keys[i - 1];
  const CurveKey& b = keys[i];
  float dt = b.time - a.time;
  // With keys in time order, t lies past a and no later than b, so dt is positive; this guards the
  // division when the public keys were edited out of order.
  if (dt <= 0.0f) return b.value;
  float s = (t - a.time) / dt;
  float s2 = s * s;
  float s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Tangents are slopes per unit of time, so dt scales them to the segment. Linear(0, 0, 2, 4) at
  // t = 0.5 has s = 0.25 and gives 0.5625 + 0.625 - 0.1875 = 1.
  return h00 * a.value + h10 * dt * a.out_tangent + h01 * b.value + h11 * dt * b.in_tangent;
}

}  // namespace platform
