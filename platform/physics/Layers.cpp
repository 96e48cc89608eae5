/*
 * Holds one process-wide table of layer names and turns names into layer numbers and bit masks.
 * Every access goes through Table(), which has no locking of its own.
 */
#include "platform/physics/Layers.h"

#include "platform/core/Log.h"

namespace platform {

std::array<std::string, Layers::kCount>& Layers::Table() {
  // Built on the first call, so it is ready even for code that runs during static initialisation.
  static std::array<std::string, kCount> names = [] {
    std::array<std::string, kCount> n;
    n[0] = "Default";
    return n;
  }();
  return names;
}

void Layers::SetName(int layer, std::string name) {
  if (layer < 0 || layer >= kCount) {
    Log::DiagError("Layers.SetName: layer " + std::to_string(layer) + " is outside 0..31; ignored");
    return;
  }
  Table()[static_cast<size_t>(layer)] = std::move(name);
}

void Layers::SetNames(const std::array<std::string, kCount>& names) { Table() = names; }

const std::string& Layers::Name(int layer) {
  static const std::string none;
  if (layer < 0 || layer >= kCount) return none;
  return Table()[static_cast<size_t>(layer)];
}

int Layers::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
  if (!name.empty()) {
    const auto& table = Table();
    // If two layers share a name, the lower number wins.
    for (int i = 0; i < kCount; ++i)
      if (table[static_cast<size_t>(i)] == name) return i;
  }
  Log::DiagError("unknown layer name '" + std::string(name) + "'; using -1");
  return -1;
}

LayerMask Layers::Mask(std::initializer_list<std::string_view> names) {
  LayerMask mask = 0;
  for (std::string_view n : names) {
    int layer = NameToLayer(n);
    // Skipping -1 matters: LayerBit keeps only the low five bits, so it would set bit 31.
    if (layer >= 0) mask |= LayerBit(layer);
  }
  return mask;
}

void Layers::Reset() {
  auto& table = Table();
  for (auto& n : table) n.clear();
  table[0] = "Default";
}

}  // namespace platform
