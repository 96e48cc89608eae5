// A disc level written as scene data, the way level makers author one: every disc component is
// placed by its registered name with its fields, the level plays, and a wrong value in the data is
// refused with a message naming the file, the object and the field.
#include "disc/CCoin.h"
#include "disc/CCoinGroup.h"
#include "disc/CObstacle.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/SceneLoader.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "tests/disc/DiscTestWorld.h"

using namespace disctest;

namespace {

// `obstacle_type` is spliced in as JSON, so a test can break it.
std::string LevelJson(const std::string& obstacle_type = "\"HitableLeft\"") {
  // Refs are paths from a root object's name, so "Authored/WP0" means the child WP0 of Authored,
  // and renaming an object means changing each ref to it. DiscTemplate is a second root, kept
  // inactive because it only serves as the prefab behind container key 0. The coins hang at height
  // 3 while discs spawn at 0.1, which keeps them out of the reward count.
  return R"({"version": 1, "objects": [
  {"name": "DiscTemplate", "tag": "Disc", "layer": 17, "active": false,
   "components": [
     {"type": "RigidBody", "fields": {"Drag": 1.0, "AngularDrag": 2.0, "FreezeRotationX": true, "FreezeRotationZ": true}},
     {"type": "CylinderCollider", "fields": {"Radius": 0.45, "Height": 0.2, "Material": {"Friction": 0.3, "Bounciness": 0.5}}},
     {"type": "CDisc", "fields": {"SelectionCircleGameObject": {"ref": "DiscTemplate/Ring"}, "HitEffectToWall": null}},
     {"type": "CVelocityController", "fields": {"ControlDurationSec": 0.05}}],
   "children": [{"name": "Ring", "active": false}]},
  {"name": "Authored", "tag": "Level",
   "components": [
     {"type": "CProductSpecificLevelObject", "fields": {"RequireSceneReloadAtRestart": true, "LevelTimeLimitSec": 45}},
     {"type": "CGenericGameObjectContainer", "fields": {"ContainerId": 3,
        "GameObjects": [{"Key": 0, "Variations": [{"Prefab": {"ref": "DiscTemplate"}}]}]}},
     {"type": "CDiscLevelProcessor", "fields": {
        "DiscPrefabs": {"ref": "Authored", "component": "CGenericGameObjectContainer"},
        "DistanceBetweenCameraTargetAndRearMostDisc": 0.5,
        "WayPointGameObjects": [{"ref": "Authored/WP0"}, {"ref": "Authored/WP1"}],
        "PassRewardEffectColor": "#FFE45C", "RewardOfGreat": 300, "RewardOfVeryGood": 120, "RewardOfGood": 40,
        "IsBonusLevel": false}}],
   "children": [
     {"name": "CMCamera", "tag": "CMCamera", "components": [{"type": "ShotSelector"}],
      "children": [{"name": "VCam", "components": [{"type": "VirtualCamera"}, {"type": "FollowOffset", "fields": {"Offset": [0, 9, -6]}}]}]},
     {"name": "Ground", "tag": "Ground", "position": [0, 0, 15], "components": [
        {"type": "PlaneCollider", "fields": {"Size": [12, 40], "Material": {"Friction": 0.3}}}]},
     {"name": "AimPlane", "layer": 14, "position": [0, 0.1, 15], "components": [
        {"type": "PlaneCollider", "fields": {"Size": [48, 160]}}]},
     {"name": "S0", "tag": "DiscSpawnPoint", "position": [0, 0.1, 0]},
     {"name": "S1", "tag": "DiscSpawnPoint", "position": [-1.2, 0.1, 3]},
     {"name": "S2", "tag": "DiscSpawnPoint", "position": [1.2, 0.1, 3]},
     {"name": "WP0", "position": [0, 0, 0]},
     {"name": "WP1", "position": [0, 0, 20]},
     {"name": "Goal", "tag": "GoalPost", "position": [0, 0.25, 30], "components": [
        {"type": "BoxCollider", "fields": {"Size": [3, 0.5, 1], "IsTrigger": true}},
        {"type": "CGoalPost", "fields": {"MoveDistanceMeter": 0.5, "MoveDeltaMeterPerSec": 1.0}}]},
     {"name": "Coins", "components": [{"type": "CCoinGroup", "fields": {"CoinPhaseAngleDeg": 20}}],
      "children": [
        {"name": "C0", "tag": "Coin", "position": [3, 3, 8], "components": [{"type": "CCoin", "fields": {"DownSample": 2, "RotationDeltaDegreePerSec": 180}}]},
        {"name": "C1", "tag": "Coin", "position": [3.5, 3, 8], "components": [{"type": "CCoin", "fields": {"PhaseAngleDeg": 5}}]}]},
     {"name": "Bat", "position": [4, 0.3, 10], "components": [
        {"type": "CObstacle", "fields": {"ObstacleType": )" +
         obstacle_type + R"(, "ActiveWayPoints": [{"ref": "Authored/WP0"}, {"ref": "Authored/WP1"}]}}]}
   ]}
]})";
}

// Keeps the loader alive for as long as the test uses the level, instead of letting it die when
// Load returns. The level pointer is borrowed and stays null if no returned object carries the
// component.
struct Loaded {
  std::unique_ptr<platform::SceneLoader> loader = std::make_unique<platform::SceneLoader>("assets");
  CProductSpecificLevelObject* level = nullptr;
};

// The scene path is only a label for the in-memory text, and it is what an AssetError later
// reports as its file. Errors from the loader pass straight through to the caller.
Loaded Load(DiscWorld& w, const std::string& text) {
  // Registration comes before parsing because the JSON names components such as RigidBody and
  // VirtualCamera by string. Each test calls Load, so registering twice in one process has to
  // work.
  platform::RegisterPhysicsTypes();
  platform::RegisterRenderTypes();
  Loaded l;
  // Looks only at the objects the loader returns, not at their children. DiscTemplate has no level
  // component and is passed over; with several levels the last would win.
  for (platform::SceneObject* o : l.loader->LoadSceneText(w.World(), "scenes/Authored.json", text))
    if (auto* lo = o->GetComponent<CProductSpecificLevelObject>()) l.level = lo;
  return l;
}

}  // namespace

TEST(AuthoredLevel, EveryComponentTakesItsFieldsAndTheLevelPlays) {
  DiscWorld w;
  Loaded l = Load(w, LevelJson());
  ASSERT_NE(l.level, nullptr);
  CProductSpecificLevelObject& level = *l.level;
  EXPECT_EQ(level.LevelTimeLimitSec, 45.0f);
  // The processor is authored on the same object as the level component, so no child search is
  // needed.
  CDiscLevelProcessor& p = *level.GetSceneObject().GetComponent<CDiscLevelProcessor>();
  EXPECT_EQ(p.RewardOfGreat, 300);
  EXPECT_EQ(p.DistanceBetweenCameraTargetAndRearMostDisc, 0.5f);
  EXPECT_EQ(p.WayPointGameObjects.size(), 2u);
  platform::SceneObject& root = level.GetSceneObject();
  EXPECT_EQ(root.FindChild("Bat")->GetComponent<CObstacle>()->ObstacleType, EObstacleType::HitableLeft);
  platform::SceneObject& coins = *root.FindChild("Coins");
  EXPECT_EQ(coins.FindChild("C0")->GetComponent<CCoin>()->DownSample, 2);
  // Checked before the level starts, so the group has to add its phase during loading.
  EXPECT_EQ(coins.FindChild("C1")->GetComponent<CCoin>()->PhaseAngleDeg, 25.0f);  // 5 + one 20-degree step
  EXPECT_EQ(root.FindChild("Goal")->GetComponent<CGoalPost>()->MoveDistanceMeter, 0.5f);

  w.ShowAndStart(level);
  ASSERT_TRUE(p.IsLevelPlayable());
  // One disc for each of the spawn points S0, S1 and S2.
  ASSERT_EQ(p.DiscGameObjects->size(), 3u);
  // The flick vector is the pull, so pulling toward -z sends the disc toward +z, between the two
  // discs at z = 3.
  w.Flick(w.Disc(level, 0), {0.0f, 0.0f, -1.0f});
  // The limit of 300 ends the wait if the pass is never rewarded.
  ASSERT_TRUE(w.StepUntil([&] { return w.GM().CoinCollected > 0; }, 300));
  // The three authored rewards differ (300, 120, 40), so the total alone tells which grade was
  // given.
  EXPECT_EQ(w.GM().CoinCollected, 120);  // crossed 3 m from the launch: Very Good, as authored
  // "#FFE45C" splits into FF, E4 and 5C, about 1.0, 0.894 and 0.361; with no alpha digits the
  // colour is opaque.
  EXPECT_EQ(w.UI().PassAchivementObject->GetComponent<platform::ui::Text>()->Color(), Rgba(1.0f, 0xE4 / 255.0f, 0x5C / 255.0f, 1.0f));
}

TEST(AuthoredLevel, AWrongValueNamesFileObjectAndField) {
  DiscWorld w;
  try {
    // The inner quotes keep the text valid JSON, so it is the enum conversion that fails and not
    // the parser.
    Load(w, LevelJson("\"Sideways\""));
    FAIL() << "loaded";
  } catch (const platform::AssetError& e) {
    EXPECT_EQ(e.File(), "scenes/Authored.json");
    EXPECT_EQ(e.ObjectPath(), "Authored/Bat");
    // Searches for the component and field as a substring, leaving room for other text around
    // them.
    EXPECT_NE(e.FieldName().find("CObstacle.ObstacleType"), std::string::npos) << e.FieldName();
  }
}
