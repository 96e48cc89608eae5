#pragma once
// A temporary assets folder with a project, scenes, prefabs and resources written by each test.
#include <gtest/gtest.h>

#include <memory>

#include "platform/assets/ProjectSettings.h"
#include "platform/assets/Resources.h"
#include "platform/assets/SceneLoader.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "tests/platform/assets/TestTypes.h"
#include "tests/platform/storage/TempDir.h"

namespace assettest {

class AssetsTest : public ::testing::Test {
 protected:
  AssetsTest() {
    RegisterTestTypes();
    Journal().clear();
    project.tags = {"Level", "Disc", "Finish"};
    project.layers[0] = "Default";
    project.layers[17] = "Disc";
    resources = std::make_unique<platform::Resources>(Assets() / "Resources");
    resources->AddSynthesisedSounds();
    loader = std::make_unique<platform::SceneLoader>(Assets(), resources.get(), &project);
  }

  std::filesystem::path Assets() const { return dir.Path() / "assets"; }
  void Write(const std::string& relative, const std::string& text) { testutil::WriteFile(Assets() / relative, text); }

  // Loads `scene_file` as build-list scene 0 of the world, the way the game does.
  void LoadThroughWorld(const std::string& scene_file) {
    project.scenes = {scene_file};
    project.scene_names = {std::filesystem::path(scene_file).stem().string()};
    world.SetBuildList(loader->BuildList(project));
    world.LoadScene(0);
    world.Step();
  }

  testutil::TempDir dir;
  platform::ProjectSettings project;
  std::unique_ptr<platform::Resources> resources;
  std::unique_ptr<platform::SceneLoader> loader;
  platform::World world;
};

}  // namespace assettest
