#include "platform/assets/ProjectSettings.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/assets/AssetError.h"
#include "platform/assets/JsonFields.h"
#include "platform/assets/JsonText.h"
#include "platform/storage/Folders.h"

namespace platform {

using nlohmann::json;

// "Untagged" is answered before the list is searched, so it holds even when the file gives no
// tags. The comparison is exact, including case.
bool ProjectSettings::HasTag(std::string_view tag) const {
  if (tag == "Untagged") return true;
  for (const std::string& t : tags)
    if (t == tag) return true;
  return false;
}

int ProjectSettings::LayerNumber(std::string_view name) const {
  // Unnamed layers hold empty strings, so without this test an empty name would match the first of
  // them.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (layers[static_cast<size_t>(i)] == name) return i;
  return -1;
}

bool ProjectSettings::LayersCollide(int a, int b) const {
  // Layers outside 0 to 31 collide with nothing. The test also keeps the array index and the shift
  // below in range.
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return (collision_masks[static_cast<size_t>(a)] >> b) & 1u;
}

ProjectSettings ProjectSettings::Parse(std::string_view label, std::string_view text) {
  const std::string file(label);
  auto fail = [&](const std::string& field, const std::string& problem) -> AssetError {
    return AssetError(file, "", field, problem);
  };
  json root = ParseJsonText(text, file);
  if (!root.is_object()) throw fail("", "expects an object, found " + JsonKind(root));
  ProjectSettings p;
  p.layers[0] = "Default";
  static const char* const kKeys[] = {"version", "tags", "layers", "ignoredLayerCollisions", "scenes", "fixedStep"};
  for (const auto& [key, value] : root.items()) {
    (void)value;
    bool known = false;
    for (const char* k : kKeys) known = known || key == k;
    if (!known) throw fail(key, "no such setting (tags, layers, ignoredLayerCollisions, scenes, fixedStep, version)");
  }
  // In this order: collisions name layers.
  for (const char* k : kKeys) {
    auto found = root.find(k);
    if (found == root.end()) continue;
    const std::string key = k;
    const json& value = *found;
    if (key == "version") {
      if (!value.is_number_integer() || value.get<int64_t>() != 1) throw fail(key, "only version 1 is known");
    } else if (key == "tags") {
      if (!value.is_array()) throw fail(key, "expects a list of names");
      for (size_t i = 0; i < value.size(); ++i) {
        const json& t = value[i];
        std::string where = key + "[" + std::to_string(i) + "]";
        if (!t.is_string() || t.get_ref<const std::string&>().empty()) throw fail(where, "expects a tag name");
        if (p.HasTag(t.get<std::string>()) && t != "Untagged") throw fail(where, "'" + t.get<std::string>() + "' is listed twice");
        p.tags.push_back(t.get<std::string>());
      }
    } else if (key == "layers") {
      // A list of up to 32 names, or {"13": "Name"}.
      auto set = [&](int n, const json& name, const std::string& where) {
        if (n < 0 || n >= kLayerCount) throw fail(where, "layers are numbered 0 to 31");
        if (!name.is_string()) throw fail(where, "expects a layer name, found " + JsonKind(name));
        p.layers[static_cast<size_t>(n)] = name.get<std::string>();
      };
      if (value.is_array()) {
        if (value.size() > kLayerCount) throw fail(key, "has " + std::to_string(value.size()) + " names; there are 32 layers");
        for (size_t i = 0; i < value.size(); ++i) set(static_cast<int>(i), value[i], key + "[" + std::to_string(i) + "]");
      } else if (value.is_object()) {
        for (const auto& [n, name] : value.items()) {
          int number = -1;
          try {
            size_t used = 0;
            number = std::stoi(n, &used);
            if (used != n.size()) number = -1;
          } catch (...) {
          }
          set(number, name, key + "." + n);
        }
      } else {
        throw fail(key, "expects a list of names or an object of numbered names");
      }
      for (int i = 0; i < kLayerCount; ++i)
        for (int k = 0; k < i; ++k)
          if (!p.layers[static_cast<size_t>(i)].empty() && p.layers[static_cast<size_t>(i)] == p.layers[static_cast<size_t>(k)])
            throw fail(key, "'" + p.layers[static_cast<size_t>(i)] + "' names layers " + std::to_string(k) + " and " + std::to_string(i));
    } else if (key == "ignoredLayerCollisions") {
      if (!value.is_array()) throw fail(key, "expects a list of [layer, layer] pairs");
      for (size_t i = 0; i < value.size(); ++i) {
        std::string where = key + "[" + std::to_string(i) + "]";
        const json& pair = value[i];
        if (!pair.is_array() || pair.size() != 2) throw fail(where, "expects a pair [layer, layer]");
        int ab[2];
        for (int k = 0; k < 2; ++k) {
          const json& l = pair[static_cast<size_t>(k)];
          if (l.is_number_integer()) {
            ab[k] = static_cast<int>(std::clamp<int64_t>(l.get<int64_t>(), -1, kLayerCount));
          } else if (l.is_string()) {
            ab[k] = p.LayerNumber(l.get<std::string>());
          } else {
            ab[k] = -1;
          }
          if (ab[k] < 0 || ab[k] >= kLayerCount) throw fail(where, "'" + l.dump() + "' is not a layer (a number 0 to 31 or a name from \"layers\")");
        }
        p.collision_masks[static_cast<size_t>(ab[0])] &= ~(1u << ab[1]);
        p.collision_masks[static_cast<size_t>(ab[1])] &= ~(1u << ab[0]);
      }
    } else if (key == "scenes") {
      if (!value.is_array()) throw fail(key, "expects a list of scene files");
      for (size_t i = 0; i < value.size(); ++i) {
        std::string where = key + "[" + std::to_string(i) + "]";
        if (!value[i].is_string()) throw fail(where, "expects a file path, found " + JsonKind(value[i]));
        std::string path = value[i].get<std::string>();
        std::string problem = RelativePathProblem(path);
        if (!problem.empty()) throw fail(where, "'" + path + "': " + problem);
        std::string name = std::filesystem::path(path).stem().string();
        for (const std::string& other : p.scene_names)
          if (other == name) throw fail(where, "two scenes are named '" + name + "'");
        p.scenes.push_back(path);
        p.scene_names.push_back(name);
      }
    } else if (key == "fixedStep") {
      // The same range as --fixed-dt: a step the clock would refuse must stop here, naming this file.
      if (!value.is_number() || !(value.get<double>() >= 0.0001) || value.get<double>() > 1.0)
        throw fail(key, "expects a step in seconds from 0.0001 to 1, found " + value.dump());
      p.fixed_step = value.get<float>();
    }
  }
  return p;
}

ProjectSettings ProjectSettings::Load(const std::filesystem::path& assets_folder) {
  std::filesystem::path file = assets_folder / "project.json";
  std::string problem;
  auto text = Files::Read(file, &problem);
  if (!text) throw AssetError(file.string(), "", "", problem);
  return Parse(file.string(), *text);
}

}  // namespace platform
