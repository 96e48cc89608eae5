#pragma once
// Lives in the start-up scene and survives every load: knows the build list, which game scene is
// current, how often the list has been played through and how many levels each visited scene has,
// and loads the next or the same scene on request.
#include <string>
#include <vector>

#include "app/CLevelManagerBase.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class CSceneManagerBase : public platform::Component {
  DP_COMPONENT(CSceneManagerBase)

  static platform::Ref<CSceneManagerBase> Instance;
  int CurrentSceneInd = 1;
  int LoopCount = 0;
  std::vector<int> SceneLevelCounts;
  std::vector<std::string> ScenesNames;
  bool ShouldStartGamePlayImmediate = false;

  void Awake() override;
  void Update() override { ChangeSceneInd(); }

  void SetCurrentSceneLevelCount(int level);
  void OnSceneComplete() {}
  void LoadNextScene();
  void ReloadCurrentScene();
  void ReloadScene(int level_index);
  void SetShouldStartGamePlayImmediate(bool val) { ShouldStartGamePlayImmediate = val; }
  bool GetShouldStartGamePlayImmediate() const { return ShouldStartGamePlayImmediate; }
  // The player's 1-based level number across scenes and loops.
  int GetLevelIndex() const {
    const int n = static_cast<int>(SceneLevelCounts.size());
    int before = 0;
    for (int k = 1; k < CurrentSceneInd && k < n; ++k) before += SceneLevelCounts[k];
    int all = 0;
    if (LoopCount >= 1)
      for (int k = 1; k < n; ++k) all += SceneLevelCounts[k];
    const CLevelManagerBase* lm = CLevelManagerBase::Instance.Get();
    return before + LoopCount * all + (lm ? lm->LevelInScene : 0) + 1;
  }
  // Debug keys N and B move the scene the next LoadNextScene() goes past; they load nothing.
  void ChangeSceneInd();
  // The build index of the scene that is loaded (or being loaded) now; the debug keys leave it.
  int GetLoadedSceneInd() const { return LoadedSceneInd; }

 private:
  int GetNextSceneInd() const;
  void LoadSceneAt(int build_index);

  int LoadedSceneInd = -1;
};

inline platform::Ref<CSceneManagerBase> CSceneManagerBase::Instance;
