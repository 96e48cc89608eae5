#pragma once
// A level kept as a named scene object, for games that switch levels by object rather than by
// level manager.
#include <string>

#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

class CGameManagerBase;

class CLevelObjectSpace {
 public:
  virtual ~CLevelObjectSpace() = default;

  std::string LevelSceneObjectName;
  platform::Ref<platform::SceneObject> LevelSceneObject;

  template <class V>
  void Visit(V& v) {
    v("LevelSceneObjectName", LevelSceneObjectName);
    v("LevelSceneObject", LevelSceneObject);
  }

  // Hands the fog of the level object on LevelSceneObject to the game manager.
  virtual void LoadLevelObjects(CGameManagerBase& game_manager);
  void SetActive(bool is_active);
};
