#pragma once
// The 32 physics layers of the project: a scene object's layer number (SceneObject::GetLayer) and
// the names the project settings give them. Layer masks have bit n set for layer n.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

class Layers {
 public:
  static constexpr int kCount = 32;

  // Names layer `layer` (0..31); an empty name leaves it unnamed. A layer outside 0..31 is
  // reported on the diagnostics log and ignored.
  static void SetName(int layer, std::string name);
  // All 32 names at once, as the project settings list them.
  static void SetNames(const std::array<std::string, kCount>& names);
  // The name of `layer`, empty when unnamed or out of range.
  static const std::string& Name(int layer);
  // The number of the layer called `name`, or -1 (reported on the diagnostics log) when no layer
  // has that name.
  static int NameToLayer(std::string_view name);
  // The mask of the named layers; unknown names are reported and add no bit.
  static LayerMask Mask(std::initializer_list<std::string_view> names);
  // Back to the start-up naming: layer 0 is "Default", the others are unnamed.
  static void Reset();

 private:
  static std::array<std::string, kCount>& Table();
};

// The bit of one layer.
constexpr LayerMask LayerBit(int layer) { return LayerMask{1} << (static_cast<unsigned>(layer) & 31u); }

}  // namespace platform
