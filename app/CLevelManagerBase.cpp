/*
 * Collects the scene's levels, keeps one current by index, and moves on to the next scene when the
 * index passes the last. Awake gathers and hides all levels in name order; LoadLevel then shows
 * the one at LevelInScene, and NextLevel hides it and advances the index. Levels and LevelObjects
 * are filled together, so one index serves both.
 */
#include "app/CLevelManagerBase.h"

#include <algorithm>
#include <string>

#include "app/CGameManagerBase.h"
#include "app/CLevelObject.h"
#include "app/CSceneManagerBase.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/core/World.h"

namespace {

void LoadNextSceneOrReport() {
  if (CSceneManagerBase* sm = CSceneManagerBase::Instance.Get()) {
    sm->LoadNextScene();
  } else {
    platform::Log::DiagError("CLevelManagerBase: past the scene's last level but no scene manager to load the next scene");
  }
}

}  // namespace

void CLevelManagerBase::Awake() {
  Instance = this;
  GameManager = GetSceneObject().GetComponent<CGameManagerBase>();
  // LoadAllLevels clears Levels but only appends to LevelObjects, so this list has to be emptied
  // first or the two would no longer match.
  LevelObjects.clear();
  InitLevels();
}

void CLevelManagerBase::InitLevels() {
  LoadAllLevels();
  if (CSceneManagerBase* sm = CSceneManagerBase::Instance.Get())
    sm->SetCurrentSceneLevelCount(static_cast<int>(LevelObjects.size()));
}

// Negative when o1 comes first, zero for equal names, positive otherwise.
int CLevelManagerBase::SortByName(const platform::SceneObject& o1, const platform::SceneObject& o2) {
  return platform::CompareNames(o1.GetName(), o2.GetName());
}

void CLevelManagerBase::LoadAllLevels() {
  std::vector<platform::SceneObject*> found = GetWorld().FindAllWithTag("Level");
  // Names decide the play order, so renaming a level object can move it. Objects with equal names
  // keep the order in which they were found.
  std::stable_sort(found.begin(), found.end(), [](const platform::SceneObject* a, const platform::SceneObject* b) {
    return SortByName(*a, *b) < 0;
  });
  Levels.clear();
  for (platform::SceneObject* level : found) {
    CLevelObject* lo = level->GetComponent<CLevelObject>();
    if (!lo) {
      // Counting it would leave a hole that every later index runs into; it is hidden instead.
      platform::Log::DiagError("CLevelManagerBase: the object '" + level->Path() +
                               "' is tagged Level but has no CLevelObject; it is left out");
      level->SetActive(false);
      continue;
    }
    Levels.emplace_back(level);
    // Called while the level has not yet been deactivated here; hiding comes last.
    lo->LoadLevelObjects();
    LevelObjects.emplace_back(lo);
    level->SetActive(false);
  }
  MaxLevelCount = static_cast<int>(Levels.size());
}

// Returns null after logging when the index is out of range or the level object is gone; the
// operation text tells which caller ran into it.
CLevelObject* CLevelManagerBase::CurrentLevel(const char* operation) {
  if (LevelInScene >= 0 && LevelInScene < static_cast<int>(LevelObjects.size())) {
    if (CLevelObject* lo = LevelObjects[LevelInScene].Get()) return lo;
  }
  platform::Log::DiagError(std::string("CLevelManagerBase ") + operation + ": LevelInScene " +
                           std::to_string(LevelInScene) + " names no level of the " +
                           std::to_string(LevelObjects.size()) + " in this scene");
  return nullptr;
}

void CLevelManagerBase::LoadLevel() {
  // With 3 levels the valid indexes are 0 to 2, so 3 asks for the next scene and shows nothing
  // here.
  if (LevelInScene >= static_cast<int>(LevelObjects.size())) {
    LoadNextSceneOrReport();
    return;
  }
  if (LevelInScene < 0) {
    platform::Log::DiagError("CLevelManagerBase LoadLevel: LevelInScene " + std::to_string(LevelInScene) +
                             " is negative; the scene's first level is shown");
    LevelInScene = 0;
  }
  CLevelObject* lo = CurrentLevel("LoadLevel");
  if (!lo) return;
  // Leftovers of an earlier run are disposed of before the level is made active, so a replay does
  // not start among them.
  lo->DisposeAllLevelSpecificGarbage();
  if (CGameManagerBase* gm = GameManager.Get()) lo->MakeActive(*gm);
  lo->GetSceneObject().SetActive(true);
}

void CLevelManagerBase::NextLevel() {
  if (CLevelObject* lo = CurrentLevel("NextLevel")) {
    lo->DisposeAllLevelSpecificGarbage();
    lo->GetSceneObject().SetActive(false);
  }
  // Advances even when no current level was found. From 0 of 3 it becomes 1, and that level
  // appears at the next LoadLevel; from 2 it becomes 3 and the next scene is requested.
  LevelInScene += 1;
  if (LevelInScene >= MaxLevelCount) LoadNextSceneOrReport();
}

void CLevelManagerBase::ChangeLevelInScene(int level) {
  // The last test catches an index in range whose level object no longer exists. A refused request
  // leaves LevelInScene unchanged.
  if (level < 0 || level >= static_cast<int>(LevelObjects.size()) || !LevelObjects[level]) {
    platform::Log::DiagError("CLevelManagerBase ChangeLevelInScene: there is no level " + std::to_string(level) +
                             " in this scene");
    return;
  }
  // Neither hides the old level nor shows the new one.
  LevelInScene = level;
  platform::Log::Info("Next Level: " + LevelObjects[level]->GetSceneObject().GetName() +
                      " and Level Number: " + std::to_string(LevelInScene));
}

bool CLevelManagerBase::ShouldReleadSceneAtRestart() {
  // Without a current level a reload is the restart that always works.
  CLevelObject* lo = CurrentLevel("ShouldReleadSceneAtRestart");
  return lo ? lo->RequireSceneReloadAtRestart : true;
}
