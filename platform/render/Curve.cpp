#include "platform/render/Curve.h"

#include <algorithm>
#include <cmath>

#include "platform/storage/EnumNames.h"

namespace platform {

Curve::Curve(std::vector<CurveKey> k) { SetKeys(std::move(k)); }

Curve& Curve::Clamped() {
  pre_wrap = WrapMode::Clamp;
  post_wrap = WrapMode::Clamp;
  return *this;
}

Curve Curve::Constant(float value) { return Curve({CurveKey{0.0f, value, 0.0f, 0.0f}}).Clamped(); }

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return Curve({CurveKey{t0, v0, slope, slope}, CurveKey{t1, v1, slope, slope}}).Clamped();
}

Curve Curve::EaseInOut(float v0, float v1) {
  return Curve({CurveKey{0.0f, v0, 0, 0}, CurveKey{1.0f, v1, 0, 0}}).Clamped();
}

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

float Curve::WrapTime(float t) const {
  if (keys.empty()) return t;
  const float t0 = keys.front().time;
  const float t1 = keys.back().time;
  if (t >= t0 && t <= t1) return t;
  const WrapMode mode = t < t0 ? pre_wrap : post_wrap;
  const float span = t1 - t0;
  // A curve of one instant has nothing to repeat; a time that is not finite has no place in it.
  if (mode == WrapMode::Clamp || !(span > 0.0f) || !std::isfinite(t)) return std::clamp(t, t0, t1);
  // In double: a loop read late in a long run keeps its phase to well under a millisecond.
  const double u = static_cast<double>(t) - t0;
  if (mode == WrapMode::Loop) {
    double r = std::fmod(u, static_cast<double>(span));
    if (r < 0.0) r += span;
    return std::clamp(static_cast<float>(t0 + r), t0, t1);
  }
  double r = std::fmod(u, 2.0 * span);
  if (r < 0.0) r += 2.0 * span;
  if (r > span) r = 2.0 * span - r;
  return std::clamp(static_cast<float>(t0 + r), t0, t1);
}

float Curve::Evaluate(float t) const {
  if (keys.empty()) return 1.0f;
  if (keys.size() == 1) return keys.front().value;
  const CurveKey& first = keys.front();
  const CurveKey& last = keys.back();
  if (t < first.time || t > last.time) {
    const WrapMode mode = t < first.time ? pre_wrap : post_wrap;
    if (mode == WrapMode::Clamp || !(last.time > first.time)) return t < first.time ? first.value : last.value;
    t = WrapTime(t);
  }
  if (!(t > keys.front().time)) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // Few keys in practice: a linear walk beats a binary search.
  size_t i = 1;
  while (keys[i].time < t) ++i;
  const CurveKey& a = keys[i - 1];
  const CurveKey& b = keys[i];
  float dt = b.time - a.time;
  if (dt <= 0.0f) return b.value;
  float s = (t - a.time) / dt;
  float s2 = s * s;
  float s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.out_tangent + h01 * b.value + h11 * dt * b.in_tangent;
}

void RegisterCurveWrapModeNames() {
  // By field name under any owner: a curve is a record inside whatever component holds it.
  EnumNames::Register("*", "PreWrap", {"Loop", "PingPong", "Clamp"});
  EnumNames::Register("*", "PostWrap", {"Loop", "PingPong", "Clamp"});
}

}  // namespace platform
