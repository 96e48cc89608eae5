#pragma once
// Scene and prefab files (JSON, docs/scene-format.md) into scene objects: objects with name, tag,
// layer, active flag, transform, children and components (by registered type name, fields through
// the reflection visitors), prefab instances with overrides, and references by object path inside
// the file, to prefabs (stored templates) and to resources.
//
// A fault in the data stops the load with one AssetError naming the file, the object path and the
// field; nothing the load made is left behind. Scenes of the build list load through the World:
//
//   SceneLoader loader(folders.Assets(), &resources, &project);
//   world.SetBuildList(loader.BuildList());
//   world.LoadScene(0);
//
// A failing scene is then reported by the World as "scene 'X' failed to load: <the message>".
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetError.h"
#include "platform/assets/AssetProblems.h"
#include "platform/assets/ProjectSettings.h"
#include "platform/core/World.h"

namespace platform {

// What {"resource": "Textures/icon"} in a file refers to.
class ResourceLookup {
 public:
  virtual ~ResourceLookup() = default;
  // The resource at `path` (relative to the resource folder, without extension), or nullptr and
  // `why` says why.
  virtual Object* FindResource(std::string_view path, std::string& why) = 0;
};

class SceneLoader {
 public:
  // File paths are relative to `assets_folder`. Without `project`, tags are not checked and layers
  // are given by number. Both pointers must outlive the loader and its build list.
  explicit SceneLoader(std::filesystem::path assets_folder, ResourceLookup* resources = nullptr,
                       const ProjectSettings* project = nullptr);
  ~SceneLoader();
  SceneLoader(const SceneLoader&) = delete;
  SceneLoader& operator=(const SceneLoader&) = delete;

  // Builds the scene's top-level objects into `world`, in file order. Inside a World scene load
  // the World runs the creation hooks once the whole scene exists; called elsewhere, they run
  // here, after the whole file is built. Throws AssetError.
  std::vector<SceneObject*> LoadScene(World& world, std::string_view scene_file);
  // The same from text; `label` names it in messages.
  std::vector<SceneObject*> LoadSceneText(World& world, std::string_view label, std::string_view json_text);
  // A live instance of a prefab file, under `parent` or at the top level. Throws AssetError.
  SceneObject& InstantiatePrefab(World& world, std::string_view prefab_file, SceneObject* parent = nullptr);
  // The stored template of a prefab file: made once, kept until the next scene load through the
  // build list. Throws AssetError.
  SceneObject& PrefabTemplate(World& world, std::string_view prefab_file);

  // One entry per scene of the project (the loader's, or the one given), named by file name; each
  // builds its file. The entries share the loader's state and stay valid after it is gone.
  std::vector<SceneEntry> BuildList() const;
  std::vector<SceneEntry> BuildList(const ProjectSettings& project) const;

  // Destroys the stored templates made so far.
  void ReleaseTemplates();

  // Where faults go. Without a sink (the default) the first one is thrown as an AssetError and the
  // load takes back what it made; a collecting sink keeps every fault and the load goes on past
  // each, leaving out what is bad (the level check). The sink must outlive the loads.
  void SetProblems(AssetProblems* problems);
  // Forgets the files read so far, so the next load reads them again (a level maker edited them).
  void ForgetFiles();

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace platform
