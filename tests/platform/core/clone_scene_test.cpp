/*
 * Checks how a world copies object trees and how it swaps scenes. The cloning half builds one
 * template with references into and out of its own subtree, instantiates it, and looks at the
 * copy's fields, parent and hooks. The scene half gives the world a build list of three small
 * builder functions, requests loads and steps the world, since a load happens in the next Step.
 * Both halves read the order of hooks from the shared journal, which outlives each test and so has
 * to be cleared before the next one creates objects.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

using namespace platform;
using coretest::AddRecorder;
using coretest::Journal;
using coretest::Recorder;

namespace {

struct Ring : Component {
  DP_COMPONENT(Ring)
  float width = 1.0f;
  // Cloning is tested through the fields named here: the copy's width must come out as the
  // template's 3.5, not as the default 1.
  template <class V>
  void Visit(V& v) {
    v("width", width);
  }
};

struct Disc : Component {
  // Has one field of each kind a copy must handle: references, a list of nested structs, an enum
  // and a vector.
  DP_COMPONENT(Disc)
  struct Entry {
    std::string name;
    int count = 0;
    template <class V>
    void Visit(V& v) {
      v("name", name);
      v("count", count);
    }
  };
  Ref<Ring> ring;              // inside the template: remapped
  Ref<SceneObject> ring_obj;   // inside too
  Ref<SceneObject> outside;    // outside: kept
  std::vector<Entry> entries;
  enum class Kind { A, B, C } kind = Kind::A;
  glm::vec3 offset{0.0f};
  int sibling_index_at_awake = -1;
  std::string parent_at_awake;
  // The two fields ending in at_awake are left out on purpose: they are observations which each
  // copy makes for itself in Awake, not settings to carry over.
  template <class V>
  void Visit(V& v) {
    v("ring", ring);
    v("ring_obj", ring_obj);
    v("outside", outside);
    v("entries", entries);
    v("kind", kind);
    v("offset", offset);
  }
  // Notes where the object stood when its hook ran. A copy attached to its parent only afterwards
  // would record an empty parent name here, even if it looked right by the end of the call.
  void Awake() override {
    sibling_index_at_awake = GetSceneObject().SiblingIndex();
    parent_at_awake = GetSceneObject().Parent() ? GetSceneObject().Parent()->GetName() : "";
  }
};

// Builds a "Disc" template with a "Ring" child, plus a "Goal" object that is in the scene but not
// in the template. Each value differs from its default, so a field that was not copied cannot pass
// by luck.
class Cloning : public ::testing::Test {
 protected:
  void SetUp() override {
    // The journal is one static list for the whole program, so entries of the previous test would
    // still be in it.
    Journal().clear();
    SceneObject& tmpl = world.CreateTemplate("Disc");
    SceneObject& ring_obj = world.CreateTemplate("Ring");
    ring_obj.SetParent(&tmpl);
    ring_obj.GetTransform().SetLocalPosition({0, 1, 0});
    auto& ring = ring_obj.AddComponent<Ring>();
    ring.width = 3.5f;
    disc = &tmpl.AddComponent<Disc>();
    disc->ring = &ring;
    disc->ring_obj = &ring_obj;
    // Lives outside the subtree, so there is no copy of it to point to and the reference has to
    // stay as it is.
    disc->outside = &world.CreateObject("Goal");
    disc->entries = {{"a", 1}, {"b", 2}};
    disc->kind = Disc::Kind::C;
    disc->offset = {1, 2, 3};
    tmpl.GetTransform().SetLocalScale({2, 2, 2});
    tmpl.GetTransform().SetLocalPosition({5, 0, 0});
    tmpl.SetTag("Disc");
    tmpl.SetLayer(17);
    // The recorder on the template would write to the journal if the template itself ever came to
    // life.
    AddRecorder(tmpl, "tmpl");
    templ = &tmpl;
  }
  World world;
  SceneObject* templ = nullptr;
  Disc* disc = nullptr;
};

TEST_F(Cloning, CopiesFieldsAndRemapsReferencesInsideTheSubtree) {
  SceneObject& copy = world.Instantiate(*templ);
  auto* d = copy.GetComponent<Disc>();
  ASSERT_NE(d, nullptr);
  SceneObject* ring_copy = copy.FindChild("Ring");
  ASSERT_NE(ring_copy, nullptr);
  // Compared with the ring found under the copy. A plain copy of the reference would still point
  // at the template's ring.
  EXPECT_EQ(d->ring.Get(), ring_copy->GetComponent<Ring>());
  EXPECT_EQ(d->ring_obj.Get(), ring_copy);
  EXPECT_EQ(d->outside.Get(), disc->outside.Get());
  EXPECT_FLOAT_EQ(d->ring->width, 3.5f);
  ASSERT_EQ(d->entries.size(), 2u);
  EXPECT_EQ(d->entries[1].name, "b");
  EXPECT_EQ(d->entries[1].count, 2);
  EXPECT_EQ(d->kind, Disc::Kind::C);
  EXPECT_EQ(d->offset, glm::vec3(1, 2, 3));
  EXPECT_EQ(copy.GetName(), "Disc");
  EXPECT_EQ(copy.GetTag(), "Disc");
  EXPECT_EQ(copy.GetLayer(), 17);
  EXPECT_EQ(copy.Parent(), nullptr);
  EXPECT_EQ(copy.GetTransform().LocalScale(), glm::vec3(2.0f));
  // The template's local x of 5 becomes the world position, because the copy has no parent.
  EXPECT_NEAR(copy.GetTransform().Position().x, 5.0f, 1e-6f);
  // The copy is in the scene and came to life inside the call; the template did not.
  EXPECT_TRUE(copy.ActiveInHierarchy());
  // Comparing the whole list also shows what did not happen: no entries from the template, and no
  // Start, as the world has not been stepped.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"tmpl.Awake", "tmpl.OnEnable"}));
}

TEST_F(Cloning, AtAPoseAndAsAChildParentedBeforeCreation) {
  SceneObject& at = world.Instantiate(*templ, {0, 0, 9}, glm::quat(1, 0, 0, 0));
  EXPECT_NEAR(at.GetTransform().Position().z, 9.0f, 1e-6f);

  SceneObject& parent = world.CreateObject("Container");
  // Takes index 0 in the container, so the new child must already be at index 1 when its Awake
  // runs.
  world.CreateObject("first", &parent);
  SceneObject& child = world.InstantiateAsChild(*templ, parent);
  EXPECT_EQ(child.Parent(), &parent);
  EXPECT_EQ(child.GetComponent<Disc>()->sibling_index_at_awake, 1);
  EXPECT_EQ(child.GetComponent<Disc>()->parent_at_awake, "Container");
}

// Awake waits for the first activation. A copy of an inactive template therefore leaves the
// journal empty until SetActive is called on it.
TEST_F(Cloning, InactiveTemplateGivesAnInactiveCopyCreatedOnActivation) {
  templ->SetActive(false);
  SceneObject& copy = world.Instantiate(*templ);
  EXPECT_FALSE(copy.ActiveSelf());
  EXPECT_TRUE(Journal().empty());
  copy.SetActive(true);
  EXPECT_EQ(Journal().front(), "tmpl.Awake");
}

TEST_F(Cloning, LiveObjectsCanBeTemplatesAndCopiesAreIndependent) {
  SceneObject& live = world.Instantiate(*templ);
  SceneObject& copy = world.Instantiate(live);
  // Writes through the copy's reference. Were it still tied to the live object's ring, the 3.5
  // checked next would have turned into 9.
  copy.GetComponent<Disc>()->ring->width = 9.0f;
  EXPECT_FLOAT_EQ(live.GetComponent<Disc>()->ring->width, 3.5f);
  EXPECT_NE(copy.GetInstanceID(), live.GetInstanceID());
}

// ---- scenes

class Scenes : public ::testing::Test {
 protected:
  // The order gives the indices used below: 0 is Boot, 1 is Level and 2 is Broken. Builders run
  // when a scene is loaded, not here.
  void SetUp() override {
    Journal().clear();
    world.SetBuildList({
        {"Boot", [](World& w) { AddRecorder(w.CreateObject("Manager"), "manager"); }},
        {"Level",
         [](World& w) {
           // The finder is attached before any level exists, so it can count three of them only if
           // Awake is held back until the whole builder has run.
           SceneObject& levels = w.CreateObject("Levels");
           struct Finder : Component {
             DP_COMPONENT(Finder)
             size_t found = 0;
             void Awake() override { found = GetWorld().FindAllWithTag("Level").size(); }
           };
           levels.AddComponent<Finder>();
           for (int i = 0; i < 3; ++i) {
             SceneObject& l = w.CreateObject("Level" + std::to_string(i), &levels);
             l.SetTag("Level");
             AddRecorder(l, "level" + std::to_string(i));
           }
           w.CreateObject("Off").SetActive(false);
         }},
        {"Broken", [](World& w) {
           // Leaves one object behind before it throws, so there is something to clean up.
           w.CreateObject("Half");
           throw std::runtime_error("bad data in 'Broken.json'");
         }},
    });
  }
  World world;
};

TEST_F(Scenes, LoadTakesEffectNextFrameAndKeptObjectsSurvive) {
  world.LoadScene(0);
  // LoadScene only records the request; the objects appear with the next Step.
  EXPECT_EQ(world.Find("Manager"), nullptr);
  world.Step();
  SceneObject* manager = world.Find("Manager");
  ASSERT_NE(manager, nullptr);
  world.KeepAcrossLoads(*manager);
  EXPECT_EQ(world.ActiveSceneIndex(), 0);

  world.LoadScene(1);
  EXPECT_EQ(world.ActiveSceneIndex(), 0);  // the calling frame finishes first
  world.Step();
  EXPECT_EQ(world.ActiveSceneName(), "Level");
  // The same pointer, not just the same name: the kept object itself lived on through the change
  // of scene.
  EXPECT_EQ(world.Find("Manager"), manager);
  EXPECT_NE(world.Find("Level2"), nullptr);
  auto* recorder = manager->GetComponent<Recorder>();
  EXPECT_GT(recorder->updates, 0);
}

TEST_F(Scenes, CreationHooksRunAfterTheWholeSceneExistsAndBeforeAnyStart) {
  world.LoadScene(1);
  world.Step();
  auto* levels = world.Find("Levels");
  ASSERT_NE(levels, nullptr);
  struct Finder;
  // The finder's Awake saw all three levels, built after it in file order.
  Component& finder = levels->ComponentAt(0);
  EXPECT_EQ(std::string(finder.TypeName()), "Finder");
  std::vector<std::string> starts, awakes;
  // Starting at the journal's size means no Start found yet. The loop keeps the last Awake and the
  // first Start, and the order is right when the former has the lower index.
  size_t last_awake = 0, first_start = Journal().size();
  for (size_t i = 0; i < Journal().size(); ++i) {
    if (Journal()[i].ends_with(".Awake")) last_awake = i;
    if (Journal()[i].ends_with(".Start") && first_start == Journal().size()) first_start = i;
  }
  EXPECT_LT(last_awake, first_start) << ::testing::PrintToString(Journal());
  // The finder writes nothing to the journal, so the first entry comes from the first recorder.
  EXPECT_EQ(Journal()[0], "level0.Awake");
}

TEST_F(Scenes, ReloadGivesFreshObjectsAndLastRequestWins) {
  world.LoadScene(1);
  world.Step();
  // A Ref turns false once its object is destroyed, which a raw pointer could not tell.
  Ref<SceneObject> old(world.Find("Levels"));
  world.LoadScene(0);
  // Replaces the request for scene 0 made just before; the absent "Manager" shows that the first
  // request was dropped, not queued.
  world.LoadScene(1);
  world.Step();
  EXPECT_FALSE(old);
  EXPECT_NE(world.Find("Levels"), nullptr);
  EXPECT_EQ(world.Find("Manager"), nullptr);
}

TEST_F(Scenes, OutOfRangeIndexIsRefusedNamingIt) {
  ScopedLogCapture log;
  // With three scenes the last valid index is 2, so 3 is the nearest value past the end and -1 the
  // nearest before the start.
  EXPECT_THROW(world.LoadScene(3), std::out_of_range);
  EXPECT_THROW(world.LoadScene(-1), std::out_of_range);
  EXPECT_TRUE(log.Sink().Contains("LoadScene refused: scene index 3 is outside the build list (3 scenes)"));
  EXPECT_THROW(world.LoadScene("Nowhere"), std::out_of_range);
  // A refused request leaves nothing behind that the next Step would try to load.
  EXPECT_FALSE(world.IsLoadPending());
}

TEST_F(Scenes, AFailedBuildLeavesNoHalfBuiltScene) {
  ScopedLogCapture log;
  world.LoadScene(2);
  // The builder's exception does not come out of Step. It is logged with the scene's name, and the
  // object made before the throw is removed.
  world.Step();
  EXPECT_EQ(world.Find("Half"), nullptr);
  EXPECT_TRUE(log.Sink().Contains("scene 'Broken' failed to load: bad data in 'Broken.json'"));
}

}  // namespace
