#pragma once
// Finds the scene's levels (active objects tagged "Level"), orders them by name, shows the current
// one and advances to the next, moving on to the next scene after the last.
#include <string>
#include <vector>

#include "app/CGameManagerBase.h"
#include "app/CLevelObject.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

class CLevelManagerBase : public platform::Component {
  DP_COMPONENT(CLevelManagerBase)

  static platform::Ref<CLevelManagerBase> Instance;
  std::string LevelTag = "Level";  // declared; discovery always uses "Level"
  int LevelInScene = 0;            // scene-set
  int MaxLevelCount = 0;
  std::vector<platform::Ref<CLevelObject>> LevelObjects;
  platform::Ref<CGameManagerBase> GameManager;
  std::vector<platform::Ref<platform::SceneObject>> Levels;

  template <class V>
  void Visit(V& v) {
    v("LevelTag", LevelTag);
    v("LevelInScene", LevelInScene);
  }

  void Awake() override;
  void Start() override {}

  virtual void LoadAllLevels();
  virtual void LoadLevel();
  virtual void InitLevels();
  void NextLevel();
  void ChangeLevelInScene(int level);
  bool ShouldReleadSceneAtRestart();
  int GetLevelInScene() const { return LevelInScene; }
  int GetMaxLevelCount() const { return MaxLevelCount; }
  static int SortByName(const platform::SceneObject& o1, const platform::SceneObject& o2);

 private:
  // The current level's object, or nullptr (reported) when LevelInScene names none.
  CLevelObject* CurrentLevel(const char* operation);
};

inline platform::Ref<CLevelManagerBase> CLevelManagerBase::Instance;
