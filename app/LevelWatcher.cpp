#include "app/LevelWatcher.h"

#include <algorithm>
#include <system_error>

#include "app/CAppBase.h"
#include "app/CLevelManagerBase.h"
#include "app/CSceneManagerBase.h"
#include "app/LevelCheck.h"
#include "app/MessageCard.h"
#include "platform/assets/ProjectSettings.h"
#include "platform/assets/Resources.h"
#include "platform/assets/SceneLoader.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"

namespace game {

namespace fs = std::filesystem;
using platform::Log;

LevelWatcher::LevelWatcher(fs::path assets, platform::SceneLoader& loader, platform::Resources& resources,
                           const platform::ProjectSettings& project, std::function<void()> reread_resources,
                           RealClock clock)
    : assets_(std::move(assets)),
      loader_(loader),
      resources_(resources),
      project_(project),
      reread_resources_(std::move(reread_resources)),
      clock_(std::move(clock)) {
  if (!clock_) {
    const auto start = std::chrono::steady_clock::now();
    clock_ = [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  }
  times_ = Scan();
  next_poll_ = clock_() + kPollSeconds;
  Log::DiagInfo("watch: watching " + std::to_string(times_.size()) + " scene, prefab and resource files under '" +
                assets_.string() + "'");
}

LevelWatcher::FileTimes LevelWatcher::Scan() const {
  FileTimes out;
  std::error_code ec;
  for (const char* folder : {"scenes", "prefabs", "Resources"}) {
    for (fs::recursive_directory_iterator it(assets_ / folder, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->path().extension() != ".json") continue;
      std::error_code time_ec;
      const auto time = fs::last_write_time(it->path(), time_ec);
      if (!time_ec) out[fs::relative(it->path(), assets_, time_ec).generic_string()] = time;
    }
  }
  return out;
}

void LevelWatcher::EndFrame(platform::World& world) {
  const double now = clock_();
  if (now < next_poll_) return;
  next_poll_ = now + kPollSeconds;
  FileTimes latest = Scan();
  std::vector<std::string> changed;
  for (const auto& [file, time] : latest) {
    auto it = times_.find(file);
    if (it == times_.end() || it->second != time) changed.push_back(file);
  }
  for (const auto& [file, time] : times_)
    if (latest.find(file) == latest.end()) changed.push_back(file);
  times_ = std::move(latest);
  if (!changed.empty()) Changed(world, changed);
}

void LevelWatcher::Changed(platform::World& world, const std::vector<std::string>& files) {
  std::string list;
  for (const std::string& f : files) list += (list.empty() ? "" : ", ") + f;
  Log::DiagInfo("watch: changed " + list);
  const int scene = world.ActiveSceneIndex();
  if (scene < 1 || scene >= static_cast<int>(project_.scenes.size())) {
    Log::DiagInfo("watch: no game scene is loaded; the change is taken up when one is");
    loader_.ForgetFiles();
    if (reread_resources_) reread_resources_();
    return;
  }
  loader_.ForgetFiles();
  if (reread_resources_) reread_resources_();

  std::vector<std::string> resource_files;
  for (const std::string& f : files)
    if (f.rfind("Resources/", 0) == 0 && fs::exists(assets_ / f)) resource_files.push_back(f.substr(10));
  const std::string& scene_file = project_.scenes[static_cast<size_t>(scene)];
  const LevelCheck::Result result = LevelCheck::RunScene(assets_, resources_, project_, scene_file, resource_files);
  if (!result.problems.empty()) {
    ++refused_;
    for (const std::string& p : result.problems) Log::DiagError("watch: " + p);
    Log::DiagError("watch: not reloaded; the level goes on as it was");
    ShowProblems(world, scene_file, result.problems);
    return;
  }
  HideProblems(world);

  // What the reload keeps: the level and the view.
  kept_ = Kept{};
  kept_.pending = true;
  kept_.scene = scene;
  if (const CLevelManagerBase* lm = CLevelManagerBase::Instance.Get()) kept_.level_in_scene = lm->LevelInScene;
  if (platform::Camera* cam = platform::Camera::Main(world)) {
    kept_.has_camera = true;
    kept_.camera_position = cam->GetTransform().Position();
    kept_.camera_rotation = cam->GetTransform().Rotation();
  }
  // A level that was being played starts again at once; the menu stays the menu.
  const CAppBase* app = CAppBase::Instance.Get();
  const bool playing = app && app->AppState != EAppState::Init && app->AppState != EAppState::MainMenu;
  if (CSceneManagerBase* sm = CSceneManagerBase::Instance.Get()) sm->SetShouldStartGamePlayImmediate(playing);
  world.LoadScene(scene);
  ++reloads_;
}

void LevelWatcher::BeforeInput(platform::World& world) {
  if (!kept_.pending || world.IsLoadPending() || world.ActiveSceneIndex() != kept_.scene) return;
  kept_.pending = false;
  if (CLevelManagerBase* lm = CLevelManagerBase::Instance.Get()) {
    if (kept_.level_in_scene >= 0 && kept_.level_in_scene < lm->GetMaxLevelCount())
      lm->LevelInScene = kept_.level_in_scene;
  }
  if (platform::Camera* cam = platform::Camera::Main(world); cam && kept_.has_camera) {
    cam->GetTransform().SetPosition(kept_.camera_position);
    cam->GetTransform().SetRotation(kept_.camera_rotation);
  }
  Log::DiagInfo("watch: reloaded " + project_.scenes[static_cast<size_t>(kept_.scene)] + " at level " +
                std::to_string(kept_.level_in_scene + 1) + " of the scene");
}

void LevelWatcher::ShowProblems(platform::World& world, const std::string& scene,
                                const std::vector<std::string>& problems) {
  HideProblems(world);
  std::string body;
  const size_t shown = std::min<size_t>(problems.size(), 3);
  for (size_t i = 0; i < shown; ++i) body += problems[i] + "\n";
  if (problems.size() > shown) body += "and " + std::to_string(problems.size() - shown) + " more (see the log)\n";
  body += "The level goes on as it was; save a mended file to reload it.";
  const std::string title = "Not reloaded: " + std::to_string(problems.size()) + " problem" +
                            (problems.size() == 1 ? "" : "s") + " in " + scene;
  platform::SceneObject& banner = MessageCard::Show(world, MessageCard::Style::Banner, title, body);
  world.KeepAcrossLoads(banner);
  banner_ = &banner;
}

void LevelWatcher::HideProblems(platform::World& world) {
  if (platform::SceneObject* b = banner_.Get()) world.Destroy(*b);
  banner_ = nullptr;
}

}  // namespace game
