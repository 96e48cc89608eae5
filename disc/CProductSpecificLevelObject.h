#pragma once
// The disc game's level object. At discovery it finds the level's parts by tag and hides the
// authored spawn points and bombs, which become templates; each time the level is shown it hands
// the level's own processor and camera rig to the game manager and makes fresh working copies of
// the spawn points (handed to the processor) and of the bombs.
#include <vector>

#include "app/CLevelObject.h"
#include "disc/CDiscLevelProcessor.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/render/CameraRig.h"

class CProductSpecificLevelObject : public CLevelObject {
  DP_COMPONENT(CProductSpecificLevelObject)

  int MaxStagePerLevel = 8;           // declared; not read
  bool LevelTimeLimitEnabled = true;  // declared; not read
  float LevelTimeLimitSec = 30.0f;    // declared; not read
  platform::Ref<CDiscLevelProcessor> LevelProcessor;
  platform::Ref<platform::SceneObject> CMCamera;  // declared; never assigned
  std::vector<platform::Ref<platform::SceneObject>> DiscSpawnPoints;
  platform::Ref<platform::SceneObject> GroundGameObject;
  std::vector<platform::Ref<platform::SceneObject>> BombGameObjects;
  platform::Ref<platform::SceneObject> GoalPostGameObject;
  // The level object enabled last; nothing reads it.
  static inline platform::Ref<CProductSpecificLevelObject> LastActiveInstance;

  template <class V>
  void Visit(V& v) {
    CLevelObject::Visit(v);
    v("MaxStagePerLevel", MaxStagePerLevel);
    v("LevelTimeLimitEnabled", LevelTimeLimitEnabled);
    v("LevelTimeLimitSec", LevelTimeLimitSec);
  }

  void OnEnable() override { LastActiveInstance = this; }

  void LoadLevelObjects() override;
  void MakeActive(CGameManagerBase& game_manager) override;
  void DisposeAllLevelSpecificGarbage() override;

  platform::ShotSelector* CameraRig() const { return mCameraRig.Get(); }

 private:
  // The first object found with `tag`, or none when the level has none.
  platform::SceneObject* FirstOfTag(const char* tag);
  platform::Ref<platform::ShotSelector> mCameraRig;
};
