// libFuzzer target: arbitrary bytes as a scene file, loaded through the World's build list.
// Any input must end in a loaded scene or one reported failure, never a crash or a leak.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/assets/SceneLoader.h"
#include "platform/storage/Folders.h"
#include "fuzz/FuzzTypes.h"

namespace {
std::filesystem::path assets;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Register();
  char pattern[] = "/tmp/dp-fuzz-XXXXXX";
  assets = mkdtemp(pattern);
  std::filesystem::create_directories(assets / "prefabs");
  platform::Files::Write(assets / "prefabs/P.json",
                         R"({"root": {"name": "P", "components": [{"type": "FuzzThing", "fields": {"Obj": {"ref": "P/C"}}}],
                             "children": [{"name": "C"}]}})");
  platform::Files::Write(assets / "prefabs/Loop.json", R"({"root": {"prefab": "prefabs/Loop.json"}})");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  platform::ProjectSettings project;
  project.tags = {"T"};
  project.layers[3] = "L";
  platform::SceneLoader loader(assets, nullptr, &project);
  platform::World world;
  world.SetBuildList({{"Fuzz", [&](platform::World& w) { loader.LoadSceneText(w, "scenes/Fuzz.json", text); }}});
  world.LoadScene(0);
  world.Step();
  // Whatever loaded can be cloned and unloaded.
  if (!world.Roots().empty()) world.Instantiate(*world.Roots().front());
  world.Step();
  return 0;
}
