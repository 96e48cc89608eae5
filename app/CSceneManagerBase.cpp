#include "app/CSceneManagerBase.h"

#include <algorithm>
#include <filesystem>

#include "foundation/CDebugKeys.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

void CSceneManagerBase::Awake() {
  if (CSceneManagerBase* first = Instance.Get(); first && first != this) {
    // A second scene manager (placed in a game scene by mistake) would start the game over with
    // empty tables; the first one stays in charge and this one does nothing.
    platform::Log::DiagError("CSceneManagerBase on '" + GetSceneObject().Path() +
                             "': a scene manager already exists; this one is switched off");
    SetEnabled(false);
    return;
  }
  Instance = this;
  platform::World& world = GetWorld();
  ScenesNames.clear();
  for (const platform::SceneEntry& e : world.BuildList())
    ScenesNames.push_back(std::filesystem::path(e.name).stem().string());
  SceneLevelCounts.assign(ScenesNames.size(), 0);
  // Must precede the load below, or this object would go away with the start-up scene.
  world.KeepAcrossLoads(GetSceneObject());
  LoadSceneAt(CurrentSceneInd);
}

void CSceneManagerBase::LoadSceneAt(int build_index) {
  platform::World& world = GetWorld();
  if (build_index < 0 || build_index >= world.SceneCount()) {
    platform::Log::DiagError("CSceneManagerBase: there is no scene " + std::to_string(build_index) +
                             " to load; the build list has " + std::to_string(world.SceneCount()) + " scenes");
    return;
  }
  // Set only after the range check, so a refused request leaves the previous scene as the one to
  // reload.
  LoadedSceneInd = build_index;
  world.LoadScene(build_index);
}

void CSceneManagerBase::SetCurrentSceneLevelCount(int level) {
  if (CurrentSceneInd >= 0 && CurrentSceneInd < static_cast<int>(SceneLevelCounts.size()))
    SceneLevelCounts[CurrentSceneInd] = level;
}

int CSceneManagerBase::GetNextSceneInd() const {
  const int next = CurrentSceneInd + 1;
  return next < static_cast<int>(ScenesNames.size()) ? next : 1;
}

void CSceneManagerBase::LoadNextScene() {
  ShouldStartGamePlayImmediate = false;
  CurrentSceneInd += 1;
  if (CurrentSceneInd >= static_cast<int>(ScenesNames.size())) {
    // Wraps to 1 because index 0 is the start-up scene. With 4 entries, leaving scene 3 gives 4,
    // which becomes 1 and adds a loop.
    CurrentSceneInd = 1;
    LoopCount += 1;
  }
  LoadSceneAt(CurrentSceneInd);
}

void CSceneManagerBase::ReloadCurrentScene() {
  ShouldStartGamePlayImmediate = true;
  // The scene that is loaded, not the one the debug keys point at.
  LoadSceneAt(LoadedSceneInd >= 1 ? LoadedSceneInd : CurrentSceneInd);
}

// The argument has no effect, and unlike ReloadCurrentScene this leaves
// ShouldStartGamePlayImmediate as it was.
void CSceneManagerBase::ReloadScene(int level_index) {
  (void)level_index;
  LoadSceneAt(LoadedSceneInd >= 1 ? LoadedSceneInd : CurrentSceneInd);
}

void CSceneManagerBase::ChangeSceneInd() {
  using platform::Input;
  using platform::Key;
  const int n = static_cast<int>(ScenesNames.size()) - 1;  // the last game scene's build index
  if (n < 1 || !CDebugKeys::Enabled()) return;
  int next_ind = 0;
  if (Input::GetKeyDown(Key::N)) {
    next_ind = (CurrentSceneInd + 1) % (n + 1);
  } else if (Input::GetKeyDown(Key::B)) {
    next_ind = CurrentSceneInd - 1 > 0 ? CurrentSceneInd - 1 : n;
  } else {
    return;
  }
  CurrentSceneInd = std::clamp(next_ind, 1, n);
  platform::Log::Info("Next Scene Will Be: " + ScenesNames[GetNextSceneInd()]);
}
