#pragma once
// assets/project.json: the tags, the 32 layer names, which layers collide, the build list of
// scenes and the fixed physics step (docs/scene-format.md).
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ProjectSettings {
  static constexpr int kLayerCount = 32;

  std::vector<std::string> tags;                      // "Untagged" is always a tag as well
  std::array<std::string, kLayerCount> layers{};      // empty: unnamed
  std::array<uint32_t, kLayerCount> collision_masks;  // bit j of [i]: layers i and j collide
  std::vector<std::string> scenes;                    // files, relative to the assets folder
  std::vector<std::string> scene_names;               // file names without folder and extension
  float fixed_step = 0.02f;

  ProjectSettings() { collision_masks.fill(0xFFFFFFFFu); }

  bool HasTag(std::string_view tag) const;
  // The number of the layer of that name, else -1.
  int LayerNumber(std::string_view name) const;
  bool LayersCollide(int a, int b) const;

  // Throws AssetError naming the file and the field.
  static ProjectSettings Parse(std::string_view label, std::string_view json_text);
  static ProjectSettings Load(const std::filesystem::path& assets_folder);
};

}  // namespace platform
