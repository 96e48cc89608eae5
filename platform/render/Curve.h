#pragma once
// A curve of keyframes over 0..1 (or any time range): a line renderer's width profile, a particle's
// size over its life. Between keys the value follows a cubic Hermite segment with the keys'
// tangents; before the first key and after the last the curve holds the end values.
#include <vector>

namespace platform {

struct CurveKey {
  float time = 0.0f;
  float value = 0.0f;
  float in_tangent = 0.0f;   // slope arriving at the key
  float out_tangent = 0.0f;  // slope leaving the key

  template <class V>
  void Visit(V& v) {
    v("Time", time);
    v("Value", value);
    v("InTangent", in_tangent);
    v("OutTangent", out_tangent);
  }
  bool operator==(const CurveKey&) const = default;
};

class Curve {
 public:
  // An empty curve evaluates to 1 everywhere, so an unset profile changes nothing.
  Curve() = default;
  explicit Curve(std::vector<CurveKey> keys);
  static Curve Constant(float value);
  // A straight line from (t0, v0) to (t1, v1).
  static Curve Linear(float t0, float v0, float t1, float v1);
  // From v0 at 0 to v1 at 1 with flat ends (ease in and out).
  static Curve EaseInOut(float v0, float v1);

  float Evaluate(float time) const;

  const std::vector<CurveKey>& Keys() const { return keys; }
  // Keys must be in time order; AddKey keeps them so.
  void AddKey(CurveKey key);
  void SetKeys(std::vector<CurveKey> new_keys);
  bool Empty() const { return keys.empty(); }

  template <class V>
  void Visit(V& v) {
    v("Keys", keys);
  }
  bool operator==(const Curve&) const = default;

  // Public for the field visitor; keep in time order.
  std::vector<CurveKey> keys;
};

}  // namespace platform
