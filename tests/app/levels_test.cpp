// Levels and scenes: discovery and order by name, showing, advancing across scenes and loops, the
// level number, the debug scene keys, and the tag cache of a level object.
#include <gtest/gtest.h>

#include "foundation/CDebugKeys.h"
#include "app/CTaggedObjectCacher.h"
#include "tests/app/AppTestWorld.h"

namespace apptest {
namespace {

void PassAndGoOn(AppWorld& w) {
  // A fatal assertion ends only this helper, not the test that called it. The start state matters
  // because StartPlay is meant to be called from the menu here.
  ASSERT_EQ(w.App().AppState, EAppState::MainMenu);
  w.App().StartPlay();
  w.Step();
  // Passes the level directly, without a processor result and without waiting for the result
  // screen.
  w.App().PassLevel();
  w.Step(2);  // a scene load, if one was asked for, and the new menu
}

TEST(Levels, LevelsAreFoundActiveSortedByNameAsTextAndHiddenUntilShown) {
  // The last entry is created inactive, which is why only four of the five objects are expected.
  AppWorld w({{{{"Level1"}, {"Level3"}, {"Level10"}, {"Level2"}, {"Hidden", true, false}}}});
  w.Step(2);
  std::vector<std::string> names;
  for (auto& l : w.LM().Levels) names.push_back(l->GetName());
  // Names are compared character by character: "Level10" comes before "Level2" because '1' is less
  // than '2' at the sixth character, and after "Level1" because that is its prefix. Names need
  // leading zeros, as in "Level01", to sort by number.
  EXPECT_EQ(names, (std::vector<std::string>{"Level1", "Level10", "Level2", "Level3"}));
  EXPECT_EQ(w.LM().GetMaxLevelCount(), 4);
  for (auto& l : w.LM().Levels) EXPECT_FALSE(l->ActiveSelf()) << l->GetName();
  // Index 1 is the first game scene, and its count matches the levels that were found, not the
  // objects that were created.
  EXPECT_EQ(w.SM().SceneLevelCounts[1], 4);
  // Every level object is loaded exactly once during discovery, although none of them is shown
  // yet.
  for (auto& lo : w.LM().LevelObjects) EXPECT_EQ(static_cast<TestLevelObject&>(*lo).loads, 1);

  std::vector<std::string> played;
  for (int i = 0; i < 4; ++i) {
    w.App().StartPlay();
    w.Step();
    // The search by tag returns the level on show because the other levels are switched off.
    played.push_back(w.World().FindWithTag("Level")->GetName());
    w.App().PassLevel();
    w.Step();
    // Within the scene, passing a level must not ask for a scene load. The fourth pass is left out
    // because it finishes the scene's last level.
    if (i < 3) {
      EXPECT_FALSE(w.World().IsLoadPending());
    }
  }
  EXPECT_EQ(played, (std::vector<std::string>{"Level1", "Level10", "Level2", "Level3"}));
}

TEST(Levels, ALevelTaggedObjectWithoutALevelObjectIsLeftOutAndReported) {
  // The false in the second entry creates the object with the tag but without a level object.
  AppWorld w({{{{"Level01"}, {"Level02", true, true, false}, {"Level03"}}}});
  w.Step(3);
  EXPECT_EQ(w.LM().GetMaxLevelCount(), 2);
  EXPECT_TRUE(w.Log().Contains("CLevelManagerBase: the object 'Level02' is tagged Level but has no CLevelObject; it is left out"));
  // After Level01 the next level is Level03: the object left out takes no index, so play does not
  // stop at a gap.
  PassAndGoOn(w);
  w.App().StartPlay();
  w.Step();
  EXPECT_EQ(w.World().FindWithTag("Level")->GetName(), "Level03");
}

TEST(Levels, TheLevelNumberCountsEveryVisitedSceneAndEveryLoop) {
  AppWorld w({{{{"Level01"}}}, {{{"Level01"}}}, {{{"Level01"}}}});
  w.Step(3);
  std::vector<int> numbers;
  for (int i = 0; i < 5; ++i) {
    // Read before the pass, so each number belongs to the level about to be played. The rounds
    // visit scenes 1, 2, 3, 1 and 2.
    numbers.push_back(w.SM().GetLevelIndex());
    PassAndGoOn(w);
  }
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(w.SM().LoopCount, 1);
  EXPECT_EQ(w.SM().CurrentSceneInd, 3);  // the second pass reached scene 3 just now
  // One full loop of three levels, then scene 3 of the second loop: 3 + 2 + 1 = 6.
  EXPECT_EQ(w.SM().GetLevelIndex(), 6);
}

TEST(Levels, ChangingTheLevelShowsItAtTheNextLoadWithoutHidingTheShownOne) {
  AppWorld w({{{{"Level01"}, {"Level02"}, {"Level03"}}}});
  w.Step(3);
  w.App().StartPlay();
  w.Step();
  platform::SceneObject& first = w.LevelObject("Level01").GetSceneObject();
  ASSERT_TRUE(first.ActiveSelf());
  // The index counts from 0, so 2 means Level03. The call only records the choice; the level
  // appears when LoadLevel runs.
  w.LM().ChangeLevelInScene(2);
  EXPECT_TRUE(w.Log().Contains("Next Level: Level03 and Level Number: 2"));
  EXPECT_TRUE(first.ActiveSelf());
  w.LM().LoadLevel();
  EXPECT_TRUE(w.LevelObject("Level03").GetSceneObject().ActiveSelf());
  // LoadLevel switches the chosen level on and leaves the earlier one alone, so two levels are
  // active now. A caller who wants only one has to hide the other.
  EXPECT_TRUE(first.ActiveSelf());

  // Valid indices here are 0 to 2. The refused call must keep the earlier choice and not clamp 7
  // to the last level.
  w.LM().ChangeLevelInScene(7);  // no such level: refused, nothing changes
  EXPECT_EQ(w.LM().GetLevelInScene(), 2);
}

TEST(Levels, ARestartReloadStartsFromTheScenesAuthoredLevel) {
  AppWorld w({{{{"Level01"}, {"Level02"}, {"Level03"}}}});
  w.Step(3);
  PassAndGoOn(w);
  PassAndGoOn(w);
  // Two passes moved play from index 0 to index 2; without that the return to 0 below would prove
  // nothing.
  ASSERT_EQ(w.LM().GetLevelInScene(), 2);
  w.App().StartPlay();
  w.Step();
  w.Processor("Level03").result = EEndGameState::Fail;
  w.StepUntil(EAppState::Wait);
  w.App().OnRestartClicked();
  w.StepUntil(EAppState::RestartExit);
  // Steps for the reload itself. The scene's objects are created anew, so the level index reached
  // by play is lost and the scene's own value counts again.
  w.Step(2);
  EXPECT_EQ(w.LM().GetLevelInScene(), 0);
  w.StepUntil(EAppState::WaitLevelFinish);
  EXPECT_EQ(w.World().FindWithTag("Level")->GetName(), "Level01");
}

TEST(Levels, DebugSceneKeysMoveWhatLoadsNextButARestartReloadsTheLoadedScene) {
  CDebugKeys::Scoped debug_keys(true);
  AppWorld w({{{{"Level01", true}}}, {{{"Level01"}}}, {{{"Level01"}}}});
  w.Step(3);
  ASSERT_EQ(w.SM().CurrentSceneInd, 1);
  platform::Input::QueueKeyDown(platform::Key::B);
  w.Step();
  EXPECT_EQ(w.SM().CurrentSceneInd, 3);  // B at the first game scene goes to the last
  EXPECT_TRUE(w.Log().Contains("Next Scene Will Be: Game1"));
  platform::Input::QueueKeyUp(platform::Key::B);
  w.Step();

  // A restart that reloads: the scene that is loaded comes back, not the one the keys chose.
  w.StepUntil(EAppState::MainMenu);
  w.App().StartPlay();
  w.Step();
  w.Processor("Level01").result = EEndGameState::Fail;
  w.StepUntil(EAppState::Wait);
  w.App().OnRestartClicked();
  w.StepUntil(EAppState::RestartExit);
  w.Step(2);
  EXPECT_EQ(w.World().ActiveSceneIndex(), 1);
  EXPECT_EQ(w.SM().GetLoadedSceneInd(), 1);

  // ...and the keys still decide the next scene: after scene 3 play wraps to scene 1.
  w.StepUntil(EAppState::WaitLevelFinish);
  w.App().PassLevel();
  w.Step(2);
  EXPECT_EQ(w.World().ActiveSceneIndex(), 1);
  EXPECT_EQ(w.SM().LoopCount, 1);

  platform::Input::QueueKeyDown(platform::Key::N);
  w.Step();
  EXPECT_EQ(w.SM().CurrentSceneInd, 2);
  EXPECT_TRUE(w.Log().Contains("Next Scene Will Be: Game3"));
}

TEST(Levels, ASecondSceneManagerIsSwitchedOffAndTheFirstStaysInCharge) {
  AppWorld w({{{{"Level01"}}}});
  w.Step(3);
  CSceneManagerBase* first = &w.SM();
  auto& second = w.World().CreateObject("Stray").AddComponent<CSceneManagerBase>();
  // The accessor must still give the first manager after the second one was created.
  EXPECT_EQ(&w.SM(), first);
  EXPECT_FALSE(second.IsEnabled());
  // The stray manager must not start a scene load of its own either, which would tear down the
  // running scene.
  EXPECT_FALSE(w.World().IsLoadPending());
  bool reported = false;
  for (const auto& m : w.Log().Messages(platform::LogChannel::Diagnostics))
    reported |= m.find("a scene manager already exists") != std::string::npos;
  EXPECT_TRUE(reported);
}

class TaggedCacheTest : public ::testing::Test {
 protected:
  TaggedCacheTest() {
    // The tree is Level with the children A, Group and Spawn; Group holds B and C, and B holds D.
    // Googletest builds a new fixture for every test, so changes to the objects do not carry over.
    root = &world.CreateObject("Level");
    root->SetTag("Bomb");  // the root itself is never taken
    auto add = [&](const char* name, platform::SceneObject* parent, const char* tag, bool active = true) {
      platform::SceneObject& o = world.CreateObject(name, parent);
      o.SetTag(tag);
      o.SetActive(active);
      return &o;
    };
    a = add("A", root, "Bomb");
    platform::SceneObject* group = add("Group", root, "Untagged", false);
    b = add("B", group, "Bomb");  // active under an inactive parent: counts
    add("C", group, "Bomb", false);  // inactive: left out
    d = add("D", b, "Bomb");         // nested below a taken one
    spawn = add("Spawn", root, "DiscSpawnPoint");
    // A place other than the origin, so that the clone test can tell a copied position from a
    // default one.
    a->GetTransform().SetPosition({1, 2, 3});
  }
  // Owns all the objects; the pointers below are only borrowed from it.
  platform::World world;
  platform::SceneObject* root = nullptr;
  platform::SceneObject *a = nullptr, *b = nullptr, *d = nullptr, *spawn = nullptr;
};

TEST_F(TaggedCacheTest, TheSearchIsPreOrderAndKeepsObjectsByTheirOwnFlag) {
  CTaggedObjectCacher cache;
  cache.CacheChildGameObjectsForGivenTag(*root, "Bomb");
  // A comes first, then the search goes down through Group to B and on to D. The inactive Group
  // does not hide its children, while C is missing because its own flag is off.
  EXPECT_EQ(cache.GetAll<platform::SceneObject>("Bomb"), (std::vector<platform::SceneObject*>{a, b, d}));
  EXPECT_EQ(cache.GetGameObjectAtForGivenTag("Bomb", 1), b);
  EXPECT_THROW(cache.GetGameObjectAtForGivenTag("Bomb", 3), std::out_of_range);
  EXPECT_TRUE(cache.GetObjectsOfGivenTag("Never").empty());
  // Asking for an unknown tag returns an empty list but also leaves an empty entry in the map, so
  // a lookup changes the cache.
  EXPECT_EQ(cache.ObjectsMap.count("Never"), 1u);
  cache.SetActiveAllGameObjectForGivenTag("Bomb", false);
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_FALSE(d->ActiveSelf());
}

TEST_F(TaggedCacheTest, ComponentEntriesAndTheWrongKindOfEntry) {
  a->AddComponent<CLevelObject>();
  CTaggedObjectCacher cache;
  cache.CacheChildComponentsForGivenTag<CLevelObject>(*root, "Bomb");
  std::vector<CLevelObject*> found = cache.GetAll<CLevelObject>("Bomb");
  // One slot for each tagged object, with null where the component is missing, so the indices
  // match those of the object search. Callers have to check a slot before using it.
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0], a->GetComponent<CLevelObject>());
  EXPECT_EQ(found[1], nullptr);  // B has none
  // An entry holds either objects or components. Asking for the other kind throws even when the
  // index is valid.
  EXPECT_THROW(cache.GetAt<platform::SceneObject>("Bomb", 0), std::invalid_argument);
  // Two of the three slots are null here, so the call has to get past them as well as switch off
  // A.
  cache.SetActiveAllComponentForGivenTag("Bomb", false);
  EXPECT_FALSE(a->ActiveSelf());
}

TEST_F(TaggedCacheTest, ClonesAreNamedPlacedAndActiveAsAsked) {
  CTaggedObjectCacher cache;
  cache.CacheChildGameObjectsForGivenTag(*root, "DiscSpawnPoint");
  cache.CacheChildGameObjectsForGivenTag(*root, "Bomb");
  // The second argument sets whether the clones are active and the third whether they keep the
  // original's parent, as the checks below show for both combinations.
  std::vector<platform::SceneObject*> spawns = cache.CloneAllGameObjectsForGivenTag("DiscSpawnPoint", false, true);
  ASSERT_EQ(spawns.size(), 1u);
  EXPECT_EQ(spawns[0]->GetName(), "cloned Spawn");
  EXPECT_FALSE(spawns[0]->ActiveSelf());
  EXPECT_EQ(spawns[0]->Parent(), root);
  std::vector<platform::SceneObject*> bombs = cache.CloneAllGameObjectsForGivenTag("Bomb", true, false);
  ASSERT_EQ(bombs.size(), 3u);
  EXPECT_EQ(bombs[0]->Parent(), nullptr);
  EXPECT_TRUE(bombs[0]->ActiveSelf());
  // The clone of A keeps A's position although it was made without a parent.
  EXPECT_EQ(bombs[0]->GetTransform().Position(), glm::vec3(1, 2, 3));

  cache.DestroyAllActiveChildsObjectsForGivenTag(*root, "DiscSpawnPoint");
  // The entry is read only after a step, when the destruction has taken effect. It keeps its slot,
  // so index 0 is still valid and gives null instead of throwing.
  world.Step();
  EXPECT_EQ(cache.GetGameObjectAtForGivenTag("DiscSpawnPoint", 0), nullptr);  // the entry reads none
}

}  // namespace
}  // namespace apptest
