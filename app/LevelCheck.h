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
  // What --watch looks at before it reloads a level: one scene file (with the prefabs it uses) and
  // the typed resource files given (paths under Resources/, "Disc/Materials/Red.json").
  static Result RunScene(const std::filesystem::path& assets, platform::Resources& resources,
                         const platform::ProjectSettings& project, const std::string& scene_file,
                         const std::vector<std::string>& resource_files);
  // "check: 2 problems (checked the project file, 3 scenes, 33 prefabs and 33 resource files)".
  static std::string Summary(const Result& result);

 private:
  static Result Check(const std::filesystem::path& assets, platform::Resources& resources,
                      const platform::ProjectSettings& project, const std::vector<std::string>& scenes,
                      const std::vector<std::string>& prefabs, const std::vector<std::string>& resource_files);
};

}  // namespace game
