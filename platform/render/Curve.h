#pragma once
// A curve of keyframes over time: a line renderer's width profile, a particle's size over its
// life, the shape of a motion loop. Between keys the value follows a cubic Hermite segment with
// the keys' tangents (keys written without tangents are flat there, so the curve eases in and out
// of every key). Before the first key and after the last the time is wrapped by the pre- and
// post-wrap modes: Loop (the default) repeats the keys' span, PingPong runs it forwards and back,
// Clamp holds the end value.
#include <cstdint>
#include <vector>

namespace platform {

enum class WrapMode : int32_t { Loop = 0, PingPong = 1, Clamp = 2 };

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
  // The factories make profiles, which hold their end values outside their keys (Clamp).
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

  WrapMode PreWrapMode() const { return pre_wrap; }
  WrapMode PostWrapMode() const { return post_wrap; }
  void SetPreWrapMode(WrapMode mode) { pre_wrap = mode; }
  void SetPostWrapMode(WrapMode mode) { post_wrap = mode; }
  // `time` brought into the keys' span by the wrap mode of the side it lies on.
  float WrapTime(float time) const;

  template <class V>
  void Visit(V& v) {
    v("Keys", keys);
    v("PreWrap", pre_wrap);
    v("PostWrap", post_wrap);
  }
  bool operator==(const Curve&) const = default;

  // Public for the field visitor; keep in time order.
  std::vector<CurveKey> keys;
  WrapMode pre_wrap = WrapMode::Loop;
  WrapMode post_wrap = WrapMode::Loop;

 private:
  Curve& Clamped();
};

// Scene files name the wrap modes ("Loop", "PingPong", "Clamp"); called by RegisterRenderTypes.
void RegisterCurveWrapModeNames();

}  // namespace platform
