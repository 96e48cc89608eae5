// Collecting faults (the level check): every fault of a file is reported, however many share an
// object, a component or a list, and the load goes on past each, leaving out what is bad; a fault
// reached again through another prefab instance is kept once. Without a sink the first fault is
// still thrown (scene_loader_test holds that).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssetsFixture.h"
#include "TestTypes.h"
#include "platform/assets/AssetProblems.h"

namespace assettest {
namespace {

using ::testing::ElementsAre;

class AssetProblemsTest : public AssetsTest {
 protected:
  std::vector<std::string> Collect(const std::string& scene) {
    platform::AssetProblems problems(platform::AssetProblems::Mode::Collect);
    loader->SetProblems(&problems);
    world.BuildWithoutHooks([&] { loader->LoadScene(world, scene); });
    loader->SetProblems(nullptr);
    std::vector<std::string> out;
    for (const platform::AssetError& e : problems.All()) out.push_back(e.what());
    return out;
  }
};

TEST_F(AssetProblemsTest, EveryFaultIsListedAndTheLoadGoesOn) {
  Write("prefabs/Ring.json", R"({"root": {"name": "R", "components": [{"type": "TestRing", "fields": {"Radius": "wide"}}]}})");
  Write("scenes/Bad.json", R"({"objects": [
    {"name": "A", "tag": "Nope", "components": [
      {"type": "TestMover", "fields": {"Count": 1.5, "Speed": "fast", "Names": ["x", 2, "z"], "Width": {"Keys": [{"Time": "t"}]}, "Colour": 1}},
      {"type": "NoSuchType"}]},
    {"name": "B", "components": [{"type": "TestMover", "fields": {"Label": "kept"}}],
     "children": [{"prefab": "prefabs/Ring.json"}, {"prefab": "prefabs/Ring.json", "name": "R2"}, {"name": 7}]}
  ]})");
  EXPECT_THAT(
      Collect("scenes/Bad.json"),
      ElementsAre(
          "scenes/Bad.json: object 'A', field 'tag': 'Nope' is not a tag of the project",
          "scenes/Bad.json: object 'A', field 'components[1].type': unknown component type 'NoSuchType'",
          "prefabs/Ring.json: object 'R', field 'TestRing.Radius': expects a number, found a string (prefab instance "
          "'B/children[0]' in scenes/Bad.json)",
          "scenes/Bad.json: object 'B/Object', field 'name': expects a string, found an integer",
          "scenes/Bad.json: object 'A', field 'TestMover.Count': expects a whole number, found 1.5",
          "scenes/Bad.json: object 'A', field 'TestMover.Speed': expects a number, found a string",
          "scenes/Bad.json: object 'A', field 'TestMover.Names[1]': expects a string, found an integer",
          "scenes/Bad.json: object 'A', field 'TestMover.Width.Keys[0].Time': expects a number, found a string",
          "scenes/Bad.json: object 'A', field 'TestMover.Colour': no such field (fields: Count, Big, Speed, Precise, "
          "Flag, Label, Offset, Dir, Tint, Turn, Kind, Bits, Numbers, Names, Width, Target, Ring, Template, Sound, "
          "Text, OnClick, OnPress)"));
  // What was good was read: the fields around the bad ones, the other object, both instances.
  platform::SceneObject* a = nullptr;
  platform::SceneObject* b = nullptr;
  for (platform::SceneObject* r : world.Roots()) (r->GetName() == "A" ? a : b) = r;
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->GetComponent<TestMover>()->Names, (std::vector<std::string>{"x", "", "z"}));
  EXPECT_EQ(b->GetComponent<TestMover>()->Label, "kept");
  EXPECT_NE(b->FindByPath("R2"), nullptr);
}

}  // namespace
}  // namespace assettest
