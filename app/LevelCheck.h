#pragma once
// The level check (--check): every scene of the build list, every prefab and every typed resource
// file (materials, clips) is loaded the way a run loads it, but none of it is played (no
// component code runs), and every fault is listed, not only the first: a level maker sees all of
// them in one go.
#include <filesystem>
#include <string>
#include <vector>

namespace platform {
class Resources;
struct ProjectSettings;
}  // namespace platform

namespace game {

class LevelCheck {
 public:
  struct Result {
    std::vector<std::string> problems;  // each names the file, the object and the field
    int scenes = 0;
    int prefabs = 0;
    int resource_files = 0;
  };

  // `assets` holds project.json (already read into `project`), scenes/, prefabs/ and Resources/.
  static Result Run(const std::filesystem::path& assets, platform::Resources& resources,
                    const platform::ProjectSettings& project);
  // "check: no problems in 3 scenes, 41 prefabs and 12 resource files" and the like.
  static std::string Summary(const Result& result);
};

}  // namespace game
