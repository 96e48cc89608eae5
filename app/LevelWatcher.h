#pragma once
// Hot reload for level makers (--watch): twice a second it looks at the modification times of the
// scene, prefab and resource files under the assets. When one changes, the current scene is first
// checked as --check would (in a world of its own, the running game untouched). A clean edit is
// reloaded: the same scene, the same level started again, the camera where it was. A bad edit
// leaves the game running as it was and shows what is wrong in a banner, until an edit mends it.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace platform {
class Resources;
class SceneLoader;
struct ProjectSettings;
}  // namespace platform

namespace game {

class LevelWatcher final : public platform::FrameSystem {
 public:
  // Seconds since some start, of a clock that runs in real time.
  using RealClock = std::function<double()>;

  // `reread_resources` makes the resources read their files again (typed files, materials).
  LevelWatcher(std::filesystem::path assets, platform::SceneLoader& loader, platform::Resources& resources,
               const platform::ProjectSettings& project, std::function<void()> reread_resources,
               RealClock clock = nullptr);

  void BeforeInput(platform::World& world) override;
  void EndFrame(platform::World& world) override;

  static constexpr double kPollSeconds = 0.5;
  int Reloads() const { return reloads_; }
  int RefusedEdits() const { return refused_; }

 private:
  using FileTimes = std::map<std::string, std::filesystem::file_time_type>;
  FileTimes Scan() const;
  void Changed(platform::World& world, const std::vector<std::string>& files);
  void ShowProblems(platform::World& world, const std::string& scene, const std::vector<std::string>& problems);
  void HideProblems(platform::World& world);

  std::filesystem::path assets_;
  platform::SceneLoader& loader_;
  platform::Resources& resources_;
  const platform::ProjectSettings& project_;
  std::function<void()> reread_resources_;
  RealClock clock_;
  FileTimes times_;
  double next_poll_ = 0.0;
  platform::Ref<platform::SceneObject> banner_;
  int reloads_ = 0;
  int refused_ = 0;

  // Carried over a reload, put back in the first frame of the reloaded scene.
  struct Kept {
    bool pending = false;
    int scene = -1;
    int level_in_scene = 0;
    bool has_camera = false;
    glm::vec3 camera_position{0.0f};
    glm::quat camera_rotation{1.0f, 0.0f, 0.0f, 0.0f};
  } kept_;
};

}  // namespace game
