/*
 * Prepares a disc level in two phases and clears up after it. LoadLevelObjects fills the tag cache
 * and finds the processor and camera rig; MakeActive depends on all three, so it must come second.
 * The working copies it makes are kept in DiscSpawnPoints and BombGameObjects, which is where
 * DisposeAllLevelSpecificGarbage finds them.
 */
#include "disc/CProductSpecificLevelObject.h"

#include "app/CGameManagerBase.h"
#include "app/CProductSpecificItemTags.h"
#include "platform/core/Log.h"
#include "util/CObjectPoolingSystem.h"
#include "util/CSceneUtil.h"

namespace {

using Tags = CProductSpecificItemTags;

// The iterator pair selects the vector's range constructor, which makes one Ref from each pointer.
std::vector<platform::Ref<platform::SceneObject>> AsRefs(const std::vector<platform::SceneObject*>& objects) {
  return {objects.begin(), objects.end()};
}

}  // namespace

void CProductSpecificLevelObject::LoadLevelObjects() {
  CLevelObject::LoadLevelObjects();
  DiscSpawnPoints.clear();
  BombGameObjects.clear();
  // Looked up on the level's own object, not its children; a level without a processor leaves this
  // empty, and MakeActive allows for that.
  LevelProcessor = GetSceneObject().GetComponent<CDiscLevelProcessor>();
  platform::SceneObject& root = GetSceneObject();
  for (const char* tag : {Tags::CMCamera, Tags::DiscSpawnPoint, Tags::Ground, Tags::Bomb, Tags::GoalPost})
    TaggedObjectCacher.CacheChildGameObjectsForGivenTag(root, tag);
  // Missing parts are reported, not thrown: a throw here would end the discovery of every later
  // level of the scene, while the level itself still plays without them.
  for (const char* tag : {Tags::Ground, Tags::GoalPost})
    if (!FirstOfTag(tag))
      platform::Log::DiagError("CProductSpecificLevelObject on '" + root.Path() + "': the level has no active \"" +
                               tag + "\" object");
  platform::SceneObject* rig_object = FirstOfTag(Tags::CMCamera);
  mCameraRig = rig_object ? rig_object->GetComponent<platform::ShotSelector>() : nullptr;
  if (!rig_object)
    platform::Log::DiagError("CProductSpecificLevelObject on '" + root.Path() +
                             "': the level has no active \"CMCamera\" object; the camera does not follow the discs");
  else if (!mCameraRig)
    platform::Log::DiagError("CProductSpecificLevelObject on '" + root.Path() +
                             "': the first \"CMCamera\" object carries no camera rig (ShotSelector); the camera does not follow the discs");
  // Switched off only after caching, so MakeActive can still reach the templates through the
  // cache.
  TaggedObjectCacher.SetActiveAllGameObjectForGivenTag(Tags::DiscSpawnPoint, false);
  TaggedObjectCacher.SetActiveAllGameObjectForGivenTag(Tags::Bomb, false);
  TaggedObjectCacher.SetActiveAllGameObjectForGivenTag(Tags::GoalPost, true);
}

void CProductSpecificLevelObject::MakeActive(CGameManagerBase& game_manager) {
  CLevelObject::MakeActive(game_manager);
  // Assigned even when it is null, so the manager does not keep the processor of a level shown
  // before.
  game_manager.LevelProcessor = LevelProcessor.Get();
  CDiscLevelProcessor* processor = LevelProcessor.Get();
  if (processor) {
    // Set before publishing, so code reaching the processor through the published instance finds
    // this level's camera.
    processor->SkyrigCamera = mCameraRig;
    // From now on this level's processor is the one the disc game reaches.
    processor->PublishInstance();
  }
  // Replaces the whole list, so copies from an earlier showing must be disposed of first;
  // afterwards nothing here refers to them.
  DiscSpawnPoints = AsRefs(TaggedObjectCacher.CloneAllGameObjectsForGivenTag(Tags::DiscSpawnPoint, false, true));
  if (processor) processor->SetDiscSpawnPoints(DiscSpawnPoints);
  GroundGameObject = FirstOfTag(Tags::Ground);
  BombGameObjects = AsRefs(TaggedObjectCacher.CloneAllGameObjectsForGivenTag(Tags::Bomb, true, true));
  GoalPostGameObject = FirstOfTag(Tags::GoalPost);
}

// Destroys just the copies made by MakeActive. The templates, the ground and the goal post stay,
// so the level can be shown again.
void CProductSpecificLevelObject::DisposeAllLevelSpecificGarbage() {
  for (const auto& s : DiscSpawnPoints) CSceneUtil::Destroy(s.Get(), CObjectPoolingSystem::Instance);
  for (const auto& b : BombGameObjects) CSceneUtil::Destroy(b.Get(), CObjectPoolingSystem::Instance);
}

// Index 0 is asked for only once the tag is known to have an object.
platform::SceneObject* CProductSpecificLevelObject::FirstOfTag(const char* tag) {
  if (TaggedObjectCacher.GetObjectsOfGivenTag(tag).empty()) return nullptr;
  return TaggedObjectCacher.GetGameObjectAtForGivenTag(tag, 0);
}
