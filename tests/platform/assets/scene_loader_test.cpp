// Scene and prefab files: every field kind, references, prefab instances with overrides, the
// moment creation hooks run, cloning what was loaded, and one message per fault in the data.
#include <gtest/gtest.h>

#include "platform/core/Transform.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Curve.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RenderTypes.h"
#include "platform/storage/Folders.h"
#include "tests/platform/assets/AssetsFixture.h"

using namespace platform;
using namespace assettest;

namespace {

// Disc and Halo refer to each other by paths that start at the prefab's own root name. These must
// resolve inside each copy, even when an instance renames the objects.
const char* kDiscPrefab = R"({"root": {"name": "Disc", "tag": "Disc",
  "components": [{"type": "TestMover", "fields": {"Label": "disc", "Ring": {"ref": "Disc/Halo"}}}],
  "children": [{"name": "Halo", "components": [{"type": "TestRing", "fields": {"Owner": {"ref": "Disc"}}}]}]}})";

const char* kLevel = R"({
  "version": 1,
  "objects": [
    {"name": "Manager", "tag": "Level", "layer": "Disc",
     "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
     "components": [
       {"type": "TestMover", "fields": {
          "Count": 3, "Big": 9007199254740993, "Speed": 2.5, "Precise": 0.125, "Flag": true, "Label": "hi é",
          "Offset": [1, 2], "Dir": {"x": 1, "z": -1}, "Tint": "#FF800080", "Turn": [0, 0, 90],
          "Kind": "Huge", "Bits": "Red | Blue", "Numbers": [1, 2, 3], "Names": ["a", "b"],
          "Width": {"Keys": [{"Time": 0, "Value": 0}, {"Time": 0.5, "Value": 1}], "PreWrap": "PingPong"},
          "Target": {"ref": "Course/Goal"},
          "Ring": {"ref": "Manager/Ring"},
          "Template": {"prefab": "prefabs/Disc.json"},
          "Sound": {"resource": "Sounds/Coin"},
          "Text": {"resource": "Languages/en"},
          "OnClick": [{"Target": {"ref": "Manager"}, "Method": "Poke"}]
       }}],
     "children": [
       {"name": "Ring", "components": [{"type": "TestRing", "fields": {"Radius": 0.5, "Owner": {"ref": "Manager"}}}]}
     ]},
    {"name": "Course", "children": [
       {"name": "Goal", "tag": "Finish"},
       {"name": "Hidden", "active": false, "components": [{"type": "TestRing"}]},
       {"prefab": "prefabs/Disc.json", "name": "Disc A", "position": [0, 0, 5],
        "components": [{"type": "TestMover", "fields": {"Label": "disc a"}}],
        "overrides": {"Halo": {"name": "Glow", "components": [{"type": "TestRing", "fields": {"Radius": 3}}]}},
        "addComponents": [{"type": "TestRing", "enabled": false}]}
    ]}
  ]
})";

// Hides its target in its creation hook, as a menu hides the screens it does not show first.
class TestHider final : public platform::Component {
  DP_COMPONENT(TestHider)
  platform::Ref<platform::SceneObject> Target;
  template <class V>
  void Visit(V& v) {
    v("Target", Target);
  }
  // Switching off an object from inside a hook shows whether the loader later undoes it by
  // activating objects one at a time.
  void Awake() override {
    if (Target) Target->SetActive(false);
  }
};

}  // namespace

class SceneLoaderTest : public AssetsTest {
 protected:
  // The files must exist before the load: the level refers to both the prefab and the text
  // resource, and a missing one fails the whole scene.
  void SetUp() override {
    Write("prefabs/Disc.json", kDiscPrefab);
    Write("scenes/Level.json", kLevel);
    Write("Resources/Languages/en.xml", "<items/>");
  }
};

TEST_F(SceneLoaderTest, EveryFieldKindAndReferenceArrivesAsWritten) {
  ScopedLogCapture capture;
  LoadThroughWorld("scenes/Level.json");
  ASSERT_TRUE(capture.Sink().Messages(LogChannel::Diagnostics).empty()) << capture.Sink().Messages(LogChannel::Diagnostics)[0];
  ASSERT_EQ(world.Roots().size(), 2u);

  SceneObject& manager = *world.Roots()[0];
  EXPECT_EQ(manager.GetName(), "Manager");
  EXPECT_EQ(manager.GetTag(), "Level");
  EXPECT_EQ(manager.GetLayer(), 17);
  EXPECT_EQ(manager.GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
  EXPECT_NEAR(manager.GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(manager.GetTransform().LocalScale(), glm::vec3(2, 2, 2));

  auto& m = *manager.GetComponent<TestMover>();
  EXPECT_EQ(m.Count, 3);
  EXPECT_EQ(m.Big, 9007199254740993LL);
  EXPECT_EQ(m.Speed, 2.5f);
  EXPECT_EQ(m.Precise, 0.125);
  EXPECT_TRUE(m.Flag);
  EXPECT_EQ(m.Label, "hi é");
  EXPECT_EQ(m.Offset, glm::vec2(1, 2));
  EXPECT_EQ(m.Dir, glm::vec3(1, 0, -1));  // parts not given keep their values
  EXPECT_NEAR(m.Tint.r, 1.0f, 1e-6f);
  EXPECT_NEAR(m.Tint.g, 128.0f / 255.0f, 1e-6f);
  EXPECT_NEAR(m.Tint.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_NEAR(EulerFromQuat(m.Turn).z, 90.0f, 1e-3f);
  EXPECT_EQ(m.Kind, EKind::Huge);
  EXPECT_EQ(m.Bits, static_cast<EBits>(5)) << "flag names join with |";
  EXPECT_EQ(m.Numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(m.Names, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(m.Width.Keys.size(), 2u);
  EXPECT_EQ(m.Width.Keys[1].Time, 0.5f);
  EXPECT_EQ(m.Width.PreWrap, EWrap::PingPong);
  EXPECT_EQ(m.Width.PostWrap, EWrap::Loop);

  SceneObject& course = *world.Roots()[1];
  EXPECT_EQ(m.Target.Get(), course.FindByPath("Goal"));
  EXPECT_EQ(m.Ring.Get(), manager.FindChild("Ring")->GetComponent<TestRing>());  // the component of that kind
  EXPECT_EQ(manager.FindChild("Ring")->GetComponent<TestRing>()->Owner.Get(), &m);
  ASSERT_TRUE(m.Sound);
  EXPECT_EQ(m.Sound->Name(), "Coin");
  ASSERT_TRUE(m.Text);
  EXPECT_EQ(m.Text->Text(), "<items/>");
  EXPECT_FALSE(course.FindByPath("Hidden")->ActiveSelf());

  // The authored callback found the component with that operation.
  ASSERT_EQ(m.OnClick.size(), 1u);
  EXPECT_EQ(m.OnClick[0].Target.Get(), &m);
  EXPECT_TRUE(m.OnClick[0].Invoke());
  EXPECT_EQ(m.pokes, 1);

  // The prefab instance: renamed, its own field changed, an override below it, a component added.
  SceneObject* disc = course.FindByPath("Disc A");
  ASSERT_NE(disc, nullptr);
  EXPECT_EQ(disc->GetTag(), "Disc");
  EXPECT_EQ(disc->GetTransform().LocalPosition(), glm::vec3(0, 0, 5));
  auto& dm = *disc->GetComponent<TestMover>();
  EXPECT_EQ(dm.Label, "disc a");
  SceneObject* glow = disc->FindChild("Glow");
  ASSERT_NE(glow, nullptr);
  EXPECT_EQ(glow->GetComponent<TestRing>()->Radius, 3.0f);
  EXPECT_EQ(dm.Ring.Get(), glow->GetComponent<TestRing>());  // the prefab's own reference, to its own copy
  EXPECT_EQ(glow->GetComponent<TestRing>()->Owner.Get(), &dm);
  std::vector<TestRing*> rings;
  disc->GetComponents(rings);
  ASSERT_EQ(rings.size(), 1u);
  ASSERT_EQ(disc->ComponentCount(), 2u);
  EXPECT_FALSE(disc->ComponentAt(1).IsEnabled());

  // The prefab reference is a stored template with its own internal references.
  SceneObject* tmpl = m.Template.Get();
  ASSERT_NE(tmpl, nullptr);
  EXPECT_FALSE(tmpl->InScene());
  EXPECT_EQ(tmpl->GetComponent<TestMover>()->Ring.Get(), tmpl->FindChild("Halo")->GetComponent<TestRing>());
}

// Guards the order of loading: create all objects, fill the fields, resolve references, then run
// the hooks. Running hooks while objects are still being made would break both checks at the end.
TEST_F(SceneLoaderTest, CreationHooksRunOnceTheWholeSceneExistsWithItsFieldsSet) {
  LoadThroughWorld("scenes/Level.json");
  // Manager, Disc A (file order, depth first), never the template.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake Manager", "Awake Disc A"}));
  // Only TestMover writes to the journal, so the rings, including the one on the inactive Hidden
  // object, leave no entry there.
  auto& m = *world.Roots()[0]->GetComponent<TestMover>();
  EXPECT_EQ(m.label_at_awake, "hi é");
  // Goal carries the Finish tag and comes after Manager in the file, so finding it from Manager's
  // hook needs the whole scene to be in place and active.
  EXPECT_TRUE(m.target_found_at_awake) << "an object later in the file was not there yet";
}

// A clone must have references within the copied tree redirected to the copy, while those to
// shared resources stay the same. Plain copying of references would leave the clone's Ring
// pointing at the original disc.
TEST_F(SceneLoaderTest, ClonesOfLoadedObjectsPointAtTheirOwnParts) {
  LoadThroughWorld("scenes/Level.json");
  SceneObject& disc = *world.Roots()[1]->FindByPath("Disc A");
  SceneObject& copy = world.Instantiate(disc);
  auto& cm = *copy.GetComponent<TestMover>();
  EXPECT_EQ(cm.Ring.Get(), copy.FindChild("Glow")->GetComponent<TestRing>());
  EXPECT_EQ(cm.Label, "disc a");
  EXPECT_EQ(cm.Sound.Get(), disc.GetComponent<TestMover>()->Sound.Get());  // resources are shared

  SceneObject& from_template = world.Instantiate(*world.Roots()[0]->GetComponent<TestMover>()->Template);
  // The template itself is outside the scene, but what is made from it is inside.
  EXPECT_TRUE(from_template.InScene());
  EXPECT_EQ(from_template.GetComponent<TestMover>()->Ring.Get(), from_template.FindChild("Halo")->GetComponent<TestRing>());
}

// Loading the same scene again must destroy the earlier objects and also the templates made for
// them, which would otherwise pile up with each reload.
TEST_F(SceneLoaderTest, ReloadingGivesFreshObjectsAndReleasesTheOldTemplates) {
  LoadThroughWorld("scenes/Level.json");
  // Held as Ref and not as plain pointers, because a Ref reads as empty once its object is gone,
  // while a pointer would dangle.
  Ref<SceneObject> old_template = world.Roots()[0]->GetComponent<TestMover>()->Template;
  Ref<SceneObject> old_manager = world.Roots()[0];
  ASSERT_TRUE(old_template);
  world.LoadScene(0);
  world.Step();
  EXPECT_FALSE(old_template);
  EXPECT_FALSE(old_manager);
  ASSERT_EQ(world.Roots().size(), 2u);
  // The new manager needs a template of its own; a link to the released one would read as empty
  // here.
  EXPECT_TRUE(world.Roots()[0]->GetComponent<TestMover>()->Template);
}

// The same promise as for scenes, but for a prefab created by code: when Awake runs, the fields
// are already filled, so the label seen there is "disc" and not the default "none".
TEST_F(SceneLoaderTest, APrefabInstantiatedByCodeIsWholeBeforeItsHooksRun) {
  SceneObject& parent = world.CreateObject("Parent");
  SceneObject& disc = loader->InstantiatePrefab(world, "prefabs/Disc.json", &parent);
  EXPECT_EQ(disc.Parent(), &parent);
  EXPECT_TRUE(disc.ActiveInHierarchy());
  EXPECT_EQ(disc.GetComponent<TestMover>()->label_at_awake, "disc");
  // A single entry shows that the hook ran once, during the call, with no world step needed.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake Disc"}));
}

// ---------------------------------------------------------------------------------------------
// Faults: one message naming the file, the object and the field, and nothing left of the scene.

struct Fault {
  // Becomes part of the test's name, so it must be unique and hold only letters and digits.
  const char* name;
  const char* scene;            // the file scenes/Bad.json
  std::vector<std::string> in;  // pieces the one message must hold
};

class SceneFaults : public AssetsTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(SceneFaults, StopTheLoadWithOneMessageAndLeaveNothingBehind) {
  Write("prefabs/Disc.json", kDiscPrefab);
  Write("prefabs/Loop.json", R"({"root": {"name": "L", "children": [{"prefab": "prefabs/Loop.json"}]}})");
  Write("prefabs/Broken.json", R"({"root": {"name": "B", "components": [{"type": "TestRing", "fields": {"Radius": "wide"}}]}})");
  Write("prefabs/Huge.json", R"({"root": {"name": "H", "components": [{"type": "TestRing", "fields": {"Radius": 1e999}}]}})");
  // A device behind an ordinary name, and a file past the size limit (sparse: it costs no disk).
  std::filesystem::create_symlink("/dev/zero", Assets() / "prefabs" / "Zero.json");
  Write("prefabs/Big.json", "{}");
  std::filesystem::resize_file(Assets() / "prefabs" / "Big.json", platform::Files::kMaxReadBytes + 1);
  Write("scenes/Bad.json", GetParam().scene);
  ScopedLogCapture capture;
  LoadThroughWorld("scenes/Bad.json");
  auto diag = capture.Sink().Messages(LogChannel::Diagnostics);
  ASSERT_EQ(diag.size(), 1u);
  EXPECT_EQ(diag[0].rfind("scene 'Bad' failed to load: ", 0), 0u) << diag[0];
  for (const std::string& piece : GetParam().in) EXPECT_NE(diag[0].find(piece), std::string::npos) << "'" << piece << "' not in: " << diag[0];
  EXPECT_TRUE(world.Roots().empty());
  EXPECT_TRUE(Journal().empty()) << "a hook ran in a scene that failed";
  size_t live_templates = 0;
  world.ForEachObject([&](SceneObject&) { ++live_templates; });
  EXPECT_EQ(live_templates, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SceneFaults,
    ::testing::Values(
        Fault{"UnknownComponentType",
              R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "TestMoover"}]}]}]})",
              {"scenes/Bad.json", "object 'A/B'", "field 'components[0].type'", "unknown component type 'TestMoover'"}},
        Fault{"UnknownField",
              R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"Sped": 2}}]}]})",
              {"scenes/Bad.json", "object 'A'", "field 'TestMover.Sped'", "no such field", "Speed"}},
        Fault{"MistypedField",
              R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"Speed": "fast"}}]}]})",
              {"object 'A'", "field 'TestMover.Speed'", "expects a number, found a string"}},
        Fault{"MistypedInsideAList",
              R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"Width": {"Keys": [{"Time": 0}, {"Time": true}]}}}]}]})",
              {"object 'A'", "field 'TestMover.Width.Keys[1].Time'"}},
        Fault{"IntegerTooLarge",
              R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"Count": 3000000000}}]}]})",
              {"field 'TestMover.Count'", "does not fit"}},
        Fault{"NotAWholeNumber",
              R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"Count": 2.5}}]}]})",
              {"field 'TestMover.Count'", "whole number"}},
        Fault{"UnknownEnumName",
              R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"Kind": "Medium"}}]}]})",
              {"field 'TestMover.Kind'", "'Medium' is not one of Small, Big, Huge"}},
        Fault{"UnknownFlagName",
              R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"Bits": "Red|Pink"}}]}]})",
              {"field 'TestMover.Bits'", "'Red|Pink' is not made of None, Red, Green, Blue joined by |"}},
        Fault{"FlagNumberWithAnUnknownBit",
              R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"Bits": 9}}]}]})",
              {"field 'TestMover.Bits'", "9 is not a value"}},
        Fault{"BrokenReference",
              R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"Target": {"ref": "A/Nope"}}}]}]})",
              {"object 'A'", "field 'TestMover.Target'", "no object 'A/Nope'"}},
        Fault{"ReferenceOfTheWrongKind",
              R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"Ring": {"ref": "A"}}}]}]})",
              {"field 'TestMover.Ring'", "no component of the kind"}},
        Fault{"MissingResource",
              R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"Sound": {"resource": "Sounds/Nope"}}}]}]})",
              {"field 'TestMover.Sound'", "resource 'Sounds/Nope'"}},
        Fault{"ResourceOfTheWrongKind",
              R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"Text": {"resource": "Sounds/Coin"}}}]}]})",
              {"field 'TestMover.Text'", "not of the kind"}},
        Fault{"BindingToAnUnknownOperation",
              R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"OnClick": [{"Target": {"ref": "A"}, "Method": "Jump"}]}}]}]})",
              {"object 'A'", "field 'TestMover.OnClick[0].Method'", "'Jump' is not an operation"}},
        Fault{"BadJson",
              "{\"objects\": [{\"name\": \"A\",, }]}",
              {"scenes/Bad.json", "bad JSON at byte 26"}},
        Fault{"MissingPrefabFile",
              R"({"objects": [{"name": "A", "children": [{"prefab": "prefabs/Nope.json"}]}]})",
              {"prefabs/Nope.json", "cannot be read"}},
        Fault{"PrefabPathLeavingTheFolder",
              R"({"objects": [{"prefab": "../secret.json"}]})",
              {"../secret.json", "'..' would leave the folder"}},
        Fault{"PrefabThatContainsItself",
              R"({"objects": [{"prefab": "prefabs/Loop.json"}]})",
              {"prefabs/Loop.json", "contains itself"}},
        Fault{"FaultInsideAPrefab",
              R"({"objects": [{"name": "Top", "children": [{"prefab": "prefabs/Broken.json", "name": "X"}]}]})",
              {"prefabs/Broken.json", "object 'B'", "field 'TestRing.Radius'", "prefab instance 'Top/X' in scenes/Bad.json"}},
        Fault{"FaultInAReferencedPrefab",
              R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"Template": {"prefab": "prefabs/Broken.json"}}}]}]})",
              {"scenes/Bad.json", "field 'TestMover.Template'", "prefabs/Broken.json", "TestRing.Radius"}},
        Fault{"OverrideOfAMissingObject",
              R"({"objects": [{"prefab": "prefabs/Disc.json", "overrides": {"Rim": {"active": false}}}]})",
              {"object 'Disc'", "field 'overrides.Rim'", "no object 'Rim'"}},
        Fault{"ChangingAComponentTheInstanceLacks",
              R"({"objects": [{"prefab": "prefabs/Disc.json", "components": [{"type": "TestRing"}]}]})",
              {"object 'Disc'", "no TestRing", "addComponents"}},
        Fault{"UnknownTag",
              R"({"objects": [{"name": "A", "tag": "Coin "}]})",
              {"object 'A'", "field 'tag'", "'Coin ' is not a tag"}},
        Fault{"UnknownLayerName",
              R"({"objects": [{"name": "A", "layer": "Walls"}]})",
              {"object 'A'", "field 'layer'", "'Walls'"}},
        Fault{"MisspeltObjectKey",
              R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})",
              {"object 'A'", "field 'postion'", "no such key"}},
        Fault{"RotationOfTheWrongShape",
              R"({"objects": [{"name": "A", "rotation": [1, 2]}]})",
              {"object 'A'", "field 'rotation'"}},
        Fault{"NotASceneFile", R"([1, 2, 3])", {"scenes/Bad.json", "expects an object"}},
        Fault{"KeyGivenTwice",
              R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"Speed": 1, "Speed": 2}}]}]})",
              {"scenes/Bad.json", "field 'objects[0].components[0].fields.Speed'", "given twice"}},
        Fault{"NumberTooLargeForJsonInAPrefab",
              R"({"objects": [{"name": "A", "children": [{"prefab": "prefabs/Huge.json"}]}]})",
              {"prefabs/Huge.json", "bad JSON at byte", "number overflow"}},
        Fault{"PrefabThatIsADevice",
              R"({"objects": [{"name": "A", "children": [{"prefab": "prefabs/Zero.json"}]}]})",
              {"prefabs/Zero.json", "not a regular file"}},
        Fault{"PrefabPastTheSizeLimit",
              R"({"objects": [{"name": "A", "children": [{"prefab": "prefabs/Big.json"}]}]})",
              {"prefabs/Big.json", "over the limit of 64 MiB"}},
        Fault{"NegativeScale",
              R"({"objects": [{"name": "Ground", "scale": [10, -1, 10]}]})",
              {"object 'Ground'", "field 'scale'", "above 0"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Menu comes first and its hooks need objects listed after it: one looks for Goal by tag, the
// other hides Win. Activating the top-level objects one by one would fail both ways, as Goal would
// not be found yet and Win would be switched on after being hidden.
TEST_F(SceneLoaderTest, ALoadOutsideTheBuildListActivatesItsTopLevelObjectsAsOne) {
  // The shared registration does not include this type, so it has to be added before the scene
  // that names it is loaded.
  platform::TypeRegistry::Register<TestHider>();
  loader->LoadSceneText(world, "scenes/Inline.json", R"({"objects": [
    {"name": "Menu", "components": [{"type": "TestMover"}, {"type": "TestHider", "fields": {"Target": {"ref": "Win"}}}]},
    {"name": "Goal", "tag": "Finish"},
    {"name": "Win", "components": [{"type": "TestMover"}]}]})");
  auto& menu = *world.Roots().at(0)->GetComponent<TestMover>();
  EXPECT_TRUE(menu.target_found_at_awake) << "a later top-level object was still switched off";
  SceneObject& win = *world.Roots().at(2);
  // Win was hidden during Menu's hook, and the loader must leave it so.
  EXPECT_FALSE(win.ActiveSelf()) << "the load switched on what a creation hook had hidden";
  // Win has a TestMover too, but it was inactive before its turn came, so its hook has not run and
  // there is no entry for it.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake Menu"}));
}

TEST_F(SceneLoaderTest, RecordsCanComeFromASharedFileAndObjectCallsFindTheirComponent) {
  Write("clips/Pulse.json", R"({"Keys": [{"Time": 0, "Value": 1}, {"Time": 1, "Value": 2}], "PostWrap": "Clamp"})");
  Write("lists/Names.json", R"(["x", "y", "z"])");
  loader->LoadSceneText(world, "scenes/Inline.json", R"({"objects": [
    {"name": "App", "components": [{"type": "TestRing"}, {"type": "TestMover", "fields": {
      "Width": {"$include": "clips/Pulse.json"},
      "Names": {"$include": "lists/Names.json"},
      "OnPress": [{"Target": {"ref": "App"}, "Method": "Poke"},
                  {"Target": {"ref": "App"}, "Component": "TestMover", "Method": "Poke"}]}}]}]})");
  auto& m = *world.Roots().at(0)->GetComponent<TestMover>();
  ASSERT_EQ(m.Width.Keys.size(), 2u);
  EXPECT_EQ(m.Width.Keys[1].Value, 2.0f);
  EXPECT_EQ(m.Width.PostWrap, EWrap::Clamp);
  EXPECT_EQ(m.Names, (std::vector<std::string>{"x", "y", "z"})) << "a list from a file of its own";
  EXPECT_EQ(m.OnPress.size(), 2u);
  EXPECT_EQ(m.OnPress[0].Target.Get(), world.Roots().at(0));

  struct Case {
    const char* fields;
    const char* problem;
  };
  const Case faults[] = {
      {R"("OnPress": [{"Target": {"ref": "App"}, "Component": "TestRing", "Method": "Poke"}])", "'Poke' is not an operation of TestRing"},
      {R"("OnPress": [{"Target": {"ref": "App"}, "Method": "Jump"}])", "'Jump' is not an operation of any component of 'App'"},
      {R"("Width": {"$include": "clips/Missing.json"})", "cannot include"},
      {R"("Width": {"$include": "clips/Pulse.json", "Keys": []})", "no such field"},
      {R"("Names": {"$include": "clips/Pulse.json"})", "expects a list"},
      {R"("Width": {"$include": "lists/Names.json"})", "an included object of fields"},
  };
  for (const Case& c : faults) {
    std::string text = std::string(R"({"objects": [{"name": "App", "components": [{"type": "TestRing"}, {"type": "TestMover", "fields": {)") +
                       c.fields + "}}]}]}";
    try {
      loader->LoadSceneText(world, "scenes/F.json", text);
      ADD_FAILURE() << c.fields;
    } catch (const AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
      EXPECT_EQ(e.ObjectPath(), "App");
    }
  }
}

// Called directly, the loader throws AssetError and leaves reporting to the caller. The parts can
// be read separately, and what() joins them into one line.
TEST_F(SceneLoaderTest, ALoadCalledDirectlyThrowsOneErrorWithItsParts) {
  try {
    loader->LoadSceneText(world, "scenes/Inline.json",
                          R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"Flag": 1}}]}]})");
    // Ends the test at once, since without an error there are no parts to compare.
    FAIL() << "no error";
  } catch (const AssetError& e) {
    EXPECT_EQ(e.File(), "scenes/Inline.json");
    EXPECT_EQ(e.ObjectPath(), "A");
    EXPECT_EQ(e.FieldName(), "TestMover.Flag");
    // The whole text is compared, not just pieces, so a change to the wording or order of the
    // message must be made here as well.
    EXPECT_EQ(std::string(e.what()), "scenes/Inline.json: object 'A', field 'TestMover.Flag': expects true or false, found an integer");
  }
  // A failed direct load must also remove the objects it had already made, here A.
  EXPECT_TRUE(world.Roots().empty());
  try {
    loader->LoadSceneText(world, "x.json", "{\n  \"objects\": [\n");
    FAIL() << "no error";
  } catch (const AssetError& e) {
    // Checked first because reading an empty optional is undefined; faults other than bad JSON may
    // carry no offset.
    ASSERT_TRUE(e.ByteOffset().has_value());
    // The text is 17 bytes long, each line break counting as one, so offset 17 is the end of the
    // input, where the list was still open.
    EXPECT_EQ(*e.ByteOffset(), 17u);
  }
}

// A value corrected while the game runs names the file it was authored in, and is said once for
// that file, object and field, however many clones of the template there are.
TEST_F(SceneLoaderTest, ACorrectedValueNamesItsFileOnceForAllClones) {
  platform::RegisterPhysicsTypes();
  platform::PhysicsWorld physics;
  world.AddSystem(physics);
  Write("prefabs/Puck.json", R"({"root": {"name": "Puck", "children": [{"name": "Rim",
      "components": [{"type": "RigidBody", "fields": {"Mass": -1}}]}]}})");
  ScopedLogCapture capture;
  SceneObject& model = loader->PrefabTemplate(world, "prefabs/Puck.json");
  for (int i = 0; i < 3; ++i) {
    SceneObject& copy = world.Instantiate(model);
    copy.SetName("cloned Puck " + std::to_string(i));
  }
  world.Step();
  const auto diag = capture.Sink().Messages(LogChannel::Diagnostics);
  ASSERT_EQ(diag.size(), 1u);
  EXPECT_EQ(diag[0], "prefabs/Puck.json: RigidBody.Mass on 'Puck/Rim': -1 is not valid; using 1");
  world.RemoveSystem(physics);
}

TEST(ShortObjectPath, AVeryDeepPathIsCutInTheMiddle) {
  std::string deep = "Course";
  for (int i = 0; i < 10000; ++i) deep += "/a";
  const std::string cut = platform::ShortObjectPath(deep);
  EXPECT_LE(cut.size(), 160u);
  EXPECT_EQ(cut.rfind("Course/a/a", 0), 0u);
  EXPECT_NE(cut.find(" ... "), std::string::npos);
  EXPECT_EQ(cut.substr(cut.size() - 4), "/a/a");
  EXPECT_EQ(platform::ShortObjectPath("Course/Disc"), "Course/Disc");
  const platform::AssetError e("scenes/Deep.json", deep, "children", "objects nest deeper than 128");
  EXPECT_LT(std::string(e.what()).size(), 260u);
}

// The engine's own curve: its wrap modes are written by name, and a wrong name says which field.
TEST_F(SceneLoaderTest, ACurvesWrapModesAreReadByNameAndAWrongOneIsNamed) {
  platform::RegisterRenderTypes();
  loader->LoadSceneText(world, "scenes/Wrap.json", R"({"objects": [{"name": "Line", "components": [
    {"type": "LineRenderer", "fields": {"WidthCurve": {"Keys": [{"Time": 0, "Value": 1}, {"Time": 1, "Value": 2}],
      "PreWrap": "Clamp", "PostWrap": "PingPong"}}}]}]})");
  ASSERT_EQ(world.Roots().size(), 1u);
  const Curve& c = world.Roots()[0]->GetComponent<LineRenderer>()->WidthCurve;
  EXPECT_EQ(c.PreWrapMode(), WrapMode::Clamp);
  EXPECT_EQ(c.PostWrapMode(), WrapMode::PingPong);
  try {
    loader->LoadSceneText(world, "scenes/Wrap.json", R"({"objects": [{"name": "Line", "components": [
      {"type": "LineRenderer", "fields": {"WidthCurve": {"PostWrap": "Bounce"}}}]}]})");
    FAIL() << "no error";
  } catch (const AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("'Bounce' is not one of Loop, PingPong, Clamp"), std::string::npos) << e.what();
    EXPECT_NE(e.FieldName().find("PostWrap"), std::string::npos) << e.FieldName();
  }
}
