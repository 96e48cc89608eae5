#include "disc/CProductSpecificLevelObject.h"

#include <stdexcept>

#include "app/CGameManagerBase.h"
#include "app/CProductSpecificItemTags.h"
#include "util/CObjectPoolingSystem.h"
#include "util/CSceneUtil.h"

namespace {

using Tags = CProductSpecificItemTags;

std::vector<platform::Ref<platform::SceneObject>> AsRefs(const std::vector<platform::SceneObject*>& objects) {
  return {objects.begin(), objects.end()};
}

}  // namespace

void CProductSpecificLevelObject::LoadLevelObjects() {
  CLevelObject::LoadLevelObjects();
  DiscSpawnPoints.clear();
  BombGameObjects.clear();
  LevelProcessor = GetSceneObject().GetComponent<CDiscLevelProcessor>();
  platform::SceneObject& root = GetSceneObject();
  for (const char* tag : {Tags::CMCamera, Tags::DiscSpawnPoint, Tags::Ground, Tags::Bomb, Tags::GoalPost})
    TaggedObjectCacher.CacheChildGameObjectsForGivenTag(root, tag);
  platform::SceneObject* rig_object = TaggedObjectCacher.GetGameObjectAtForGivenTag(Tags::CMCamera, 0);
  mCameraRig = rig_object ? rig_object->GetComponent<platform::ShotSelector>() : nullptr;
  if (!mCameraRig)
    throw std::logic_error("CProductSpecificLevelObject on '" + root.Path() +
                           "': the first \"CMCamera\" object carries no camera rig (ShotSelector)");
  TaggedObjectCacher.SetActiveAllGameObjectForGivenTag(Tags::DiscSpawnPoint, false);
  TaggedObjectCacher.SetActiveAllGameObjectForGivenTag(Tags::Bomb, false);
  TaggedObjectCacher.SetActiveAllGameObjectForGivenTag(Tags::GoalPost, true);
}

void CProductSpecificLevelObject::MakeActive(CGameManagerBase& game_manager) {
  CLevelObject::MakeActive(game_manager);
  game_manager.LevelProcessor = LevelProcessor.Get();
  CDiscLevelProcessor* processor = LevelProcessor.Get();
  if (processor) {
    processor->SkyrigCamera = mCameraRig;
    // From now on this level's processor is the one the disc game reaches.
    processor->PublishInstance();
  }
  DiscSpawnPoints = AsRefs(TaggedObjectCacher.CloneAllGameObjectsForGivenTag(Tags::DiscSpawnPoint, false, true));
  if (processor) processor->SetDiscSpawnPoints(DiscSpawnPoints);
  GroundGameObject = TaggedObjectCacher.GetGameObjectAtForGivenTag(Tags::Ground, 0);
  BombGameObjects = AsRefs(TaggedObjectCacher.CloneAllGameObjectsForGivenTag(Tags::Bomb, true, true));
  GoalPostGameObject = TaggedObjectCacher.GetGameObjectAtForGivenTag(Tags::GoalPost, 0);
}

void CProductSpecificLevelObject::DisposeAllLevelSpecificGarbage() {
  for (const auto& s : DiscSpawnPoints) CSceneUtil::Destroy(s.Get(), CObjectPoolingSystem::Instance);
  for (const auto& b : BombGameObjects) CSceneUtil::Destroy(b.Get(), CObjectPoolingSystem::Instance);
}
