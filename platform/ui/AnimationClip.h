#pragma once
// Authored keyframe clips for the legacy clip player: curves of keys on properties of the
// player's object or of objects below it. Plain records with field visitors, so scene files (or
// clip files of their own) load them and copies of a widget carry them.
//
// A curve's Path is a child path from the player's object ("" for the object itself, "Label",
// "Panel/Icon"). Its Property is one of:
//   LocalScale             uniform x, y and z          LocalScale.x / .y / .z
//   AnchoredPosition.x/.y  of its RectTransform        SizeDelta.x / .y
//   Rotation.z             local angle, degrees
//   Color.r / .g / .b / .a of its graphic (Image, Text, RawImage...)
//   Alpha                  of its CanvasGroup
//   FillAmount             of its Image
//   Active                 the object's own active flag (value >= 0.5 is active)
// Between keys a curve is Linear, Constant (holds the earlier key) or Smooth (cubic Hermite with
// the keys' tangents, in value per second; zero tangents ease in and out). Before its first key
// and after its last a curve holds the end values.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

namespace platform::ui {

enum class ClipWrap : int32_t { Once, Loop, PingPong, ClampForever };
enum class ClipInterpolation : int32_t { Linear, Constant, Smooth };

enum class ClipProperty : int32_t {
  LocalScale,
  LocalScaleX,
  LocalScaleY,
  LocalScaleZ,
  AnchoredPositionX,
  AnchoredPositionY,
  SizeDeltaX,
  SizeDeltaY,
  RotationZ,
  ColorR,
  ColorG,
  ColorB,
  ColorA,
  Alpha,
  FillAmount,
  Active,
};
std::optional<ClipProperty> ParseClipProperty(std::string_view name);

struct ClipKey {
  float Time = 0.0f;
  float Value = 0.0f;
  float InTangent = 0.0f;
  float OutTangent = 0.0f;

  template <class V>
  void Visit(V& v) {
    v("Time", Time);
    v("Value", Value);
    v("InTangent", InTangent);
    v("OutTangent", OutTangent);
  }
};

struct ClipCurve {
  std::string Path;
  std::string Property;
  ClipInterpolation Interpolation = ClipInterpolation::Linear;
  std::vector<ClipKey> Keys;  // in time order

  template <class V>
  void Visit(V& v) {
    v("Path", Path);
    v("Property", Property);
    v("Interpolation", Interpolation);
    v("Keys", Keys);
  }
  // The value at `time`; the curve must have at least one key.
  float Evaluate(float time) const;
  bool InTimeOrder() const;
};

struct AnimationClip {
  std::string Name;
  float Length = 0.0f;  // seconds; 0 means the time of the latest key
  ClipWrap Wrap = ClipWrap::Once;
  std::vector<ClipCurve> Curves;

  template <class V>
  void Visit(V& v) {
    v("Name", Name);
    v("Length", Length);
    v("Wrap", Wrap);
    v("Curves", Curves);
  }
  float Duration() const;
  // Adds a curve of (time, value) keys; for clips made in code.
  AnimationClip& Add(std::string path, std::string property, std::initializer_list<std::pair<float, float>> keys,
                     ClipInterpolation interpolation = ClipInterpolation::Linear);
};

// A clip as an engine object, so a clip file can be a resource that many players share (the
// asset layer registers it as a typed resource; a scene's ClipPlayer names it in "ClipAsset").
// Its fields are the clip's own.
class AnimationClipAsset final : public Object {
 public:
  AnimationClip clip;
  template <class V>
  void Visit(V& v) {
    clip.Visit(v);
  }
};

}  // namespace platform::ui
