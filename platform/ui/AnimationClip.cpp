/*
 * Turns authored keyframes into numbers: property names resolve to enum values, and a curve's keys
 * are searched and interpolated for one moment. Evaluate needs at least one key and keys in time
 * order, and InTimeOrder lets a caller check the order first.
 */
#include "platform/ui/AnimationClip.h"

#include <algorithm>

namespace platform::ui {

// The match is exact and case-sensitive; any other spelling gives nullopt, which the caller must
// handle.
std::optional<ClipProperty> ParseClipProperty(std::string_view name) {
  static const std::pair<std::string_view, ClipProperty> kNames[] = {
      {"LocalScale", ClipProperty::LocalScale},
      {"LocalScale.x", ClipProperty::LocalScaleX},
      {"LocalScale.y", ClipProperty::LocalScaleY},
      {"LocalScale.z", ClipProperty::LocalScaleZ},
      {"AnchoredPosition.x", ClipProperty::AnchoredPositionX},
      {"AnchoredPosition.y", ClipProperty::AnchoredPositionY},
      {"SizeDelta.x", ClipProperty::SizeDeltaX},
      {"SizeDelta.y", ClipProperty::SizeDeltaY},
      {"Rotation.z", ClipProperty::RotationZ},
      {"Color.r", ClipProperty::ColorR},
      {"Color.g", ClipProperty::ColorG},
      {"Color.b", ClipProperty::ColorB},
      {"Color.a", ClipProperty::ColorA},
      {"Alpha", ClipProperty::Alpha},
      {"FillAmount", ClipProperty::FillAmount},
      {"Active", ClipProperty::Active},
  };
  for (const auto& [n, p] : kNames)
    if (n == name) return p;
  return std::nullopt;
}

// Keys with equal times pass, so a curve may jump by having two keys at one moment. An empty curve
// passes too.
bool ClipCurve::InTimeOrder() const {
  for (size_t i = 1; i < Keys.size(); ++i)
    if (Keys[i].Time < Keys[i - 1].Time) return false;
  return true;
}

float ClipCurve::Evaluate(float t) const {
  const ClipKey& first = Keys.front();
  const ClipKey& last = Keys.back();
  if (Keys.size() == 1 || t <= first.Time) return first.Value;
  if (t >= last.Time) return last.Value;
  // Finds the first key strictly later than t. For a t between the end times that key exists and
  // is not the first, so it - 1 is valid. With keys at 0, 1, 1 and 2, t = 1 picks the segment from
  // the second key at 1 to the key at 2.
  auto it = std::upper_bound(Keys.begin(), Keys.end(), t, [](float x, const ClipKey& k) { return x < k.Time; });
  const ClipKey& k1 = *it;
  const ClipKey& k0 = *(it - 1);
  float dt = k1.Time - k0.Time;
  if (dt <= 0.0f) return k1.Value;
  float u = (t - k0.Time) / dt;
  switch (Interpolation) {
    case ClipInterpolation::Constant:
      return k0.Value;
    case ClipInterpolation::Smooth: {
      float u2 = u * u, u3 = u2 * u;
      // Tangents are in value per second while u runs 0 to 1, hence the factor dt below. From 0 to
      // 10 with zero tangents, u = 0.25 gives h01 = 0.15625 and so 1.5625, where Linear gives 2.5.
      float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
      return h00 * k0.Value + h10 * dt * k0.OutTangent + h01 * k1.Value + h11 * dt * k1.InTangent;
    }
    case ClipInterpolation::Linear:
    default:
      return k0.Value + (k1.Value - k0.Value) * u;
  }
}

float AnimationClip::Duration() const {
  // A positive Length wins even when keys lie beyond it. Without one, a clip with no keys lasts 0
  // seconds.
  if (Length > 0.0f) return Length;
  float d = 0.0f;
  for (const ClipCurve& c : Curves)
    for (const ClipKey& k : c.Keys) d = std::max(d, k.Time);
  return d;
}

AnimationClip& AnimationClip::Add(std::string path, std::string property,
                                  std::initializer_list<std::pair<float, float>> keys,
                                  ClipInterpolation interpolation) {
  ClipCurve c;
  c.Path = std::move(path);
  c.Property = std::move(property);
  c.Interpolation = interpolation;
  for (auto [t, v] : keys) c.Keys.push_back({t, v, 0.0f, 0.0f});
  Curves.push_back(std::move(c));
  return *this;
}

}  // namespace platform::ui
