#include "app/LevelCheck.h"

#include <algorithm>
#include <system_error>

#include "platform/assets/AssetProblems.h"
#include "platform/assets/ProjectSettings.h"
#include "platform/assets/Resources.h"
#include "platform/assets/SceneLoader.h"
#include "platform/core/World.h"

namespace game {

namespace {

namespace fs = std::filesystem;

// The .json files under `folder`, as paths relative to `root`, sorted so the list reads the same
// on every machine.
std::vector<std::string> JsonFilesUnder(const fs::path& root, const fs::path& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root / folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() != ".json" || !it->is_regular_file(ec)) continue;
    out.push_back(fs::relative(it->path(), root, ec).generic_string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool IsTypedResourceFile(const fs::path& file) {
  // Resources that are plain JSON text (tutorial steps, tables) are read by the code that uses
  // them; the typed ones ({"type": ...}) are what the loader makes objects of.
  std::error_code ec;
  if (fs::file_size(file, ec) > (16u << 20) || ec) return false;
  std::FILE* f = std::fopen(file.string().c_str(), "rb");
  if (!f) return false;
  char head[4096];
  const size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  return std::string_view(head, n).find("\"type\"") != std::string_view::npos;
}

}  // namespace

LevelCheck::Result LevelCheck::Run(const fs::path& assets, platform::Resources& resources,
                                   const platform::ProjectSettings& project) {
  std::vector<std::string> resource_files;
  for (const std::string& file : JsonFilesUnder(resources.Folder(), "."))
    if (IsTypedResourceFile(resources.Folder() / file)) resource_files.push_back(file);
  return Check(assets, resources, project, project.scenes, JsonFilesUnder(assets, "prefabs"), resource_files);
}

LevelCheck::Result LevelCheck::RunScene(const fs::path& assets, platform::Resources& resources,
                                        const platform::ProjectSettings& project, const std::string& scene_file,
                                        const std::vector<std::string>& resource_files) {
  std::vector<std::string> typed;
  for (const std::string& file : resource_files)
    if (IsTypedResourceFile(resources.Folder() / file)) typed.push_back(file);
  return Check(assets, resources, project, {scene_file}, {}, typed);
}

LevelCheck::Result LevelCheck::Check(const fs::path& assets, platform::Resources& resources,
                                     const platform::ProjectSettings& project, const std::vector<std::string>& scenes,
                                     const std::vector<std::string>& prefabs,
                                     const std::vector<std::string>& resource_files) {
  Result result;
  platform::AssetProblems problems(platform::AssetProblems::Mode::Collect);

  // Typed resource files (materials, clips...): one fault each, as the resource loader reports it.
  const fs::path resource_root = resources.Folder();
  for (const std::string& file : resource_files) {
    ++result.resource_files;
    std::string key = file;
    key.erase(key.size() - 5);  // ".json"
    std::string why;
    platform::Object* loaded = resources.FindResource(key, why);
    const std::string shown = "Resources/" + file;
    if (!loaded) {
      // The resource loader names the file by its full path; the check names it from the assets.
      const std::string full = "'" + (resource_root / file).string() + "': ";
      if (why.rfind(full, 0) == 0) why.erase(0, full.size());
      problems.Report(platform::AssetError(shown, "", "", why));
    } else if (dynamic_cast<platform::TextAsset*>(loaded)) {
      problems.Report(platform::AssetError(shown, "", "", "is not a typed resource file (bad JSON, or no known \"type\")"));
    }
  }

  // Scenes and prefabs, built in a world of their own with every creation hook held back.
  platform::World world{platform::World::Scratch{}};
  platform::SceneLoader loader(assets, &resources, &project);
  loader.SetProblems(&problems);
  const auto build = [&](const std::function<void()>& load) {
    const size_t before = world.Roots().size();
    try {
      world.BuildWithoutHooks(load);
    } catch (const platform::AssetError& e) {
      problems.Report(e);
    } catch (const std::exception& e) {
      problems.Report(platform::AssetError("", "", "", e.what()));
    }
    while (world.Roots().size() > before) world.DestroyImmediate(*world.Roots().back());
  };
  for (const std::string& scene : scenes) {
    ++result.scenes;
    build([&] { loader.LoadScene(world, scene); });
  }
  for (const std::string& prefab : prefabs) {
    ++result.prefabs;
    build([&] { loader.PrefabTemplate(world, prefab); });
  }
  loader.ReleaseTemplates();

  for (const platform::AssetError& e : problems.All()) result.problems.push_back(e.what());
  return result;
}

std::string LevelCheck::Summary(const Result& r) {
  const auto count = [](int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  const std::string what = count(r.scenes, "scene", "scenes") + ", " + count(r.prefabs, "prefab", "prefabs") +
                           " and " + count(r.resource_files, "resource file", "resource files");
  const std::string checked = " (checked the project file, " + what + ")";
  if (r.problems.empty()) return "check: no problems" + checked;
  return "check: " + count(static_cast<int>(r.problems.size()), "problem", "problems") + checked;
}

}  // namespace game
