#pragma once
// A progress bar split into stages: one segment per stage, each filling toward its percentage,
// with the current and next level numbers at its ends. A small state machine waits for the stage
// count, builds the segments and counts the stages as they finish.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "ui/CStagedUIItem.h"
#include "ui/EStageState.h"

class CStagedProgressUI : public platform::Component {
  DP_COMPONENT(CStagedProgressUI)

  // The last widget that started.
  static inline platform::Ref<CStagedProgressUI> StagedProgressUIInstance;

  template <class V>
  void Visit(V& v) {
    v("StagedUIItemPrefab", StagedUIItemPrefab);
    v("Container", Container);
    v("CurrentLevel", CurrentLevel);
    v("NextLevel", NextLevel);
  }

  void Start() override;
  void Update() override { StateMachine(); }

  void SetStageCount(int val) { StageCount = val; }
  void SetIsStageFinish(bool is_stage_finish) { IsStageFinish = is_stage_finish; }
  void SetIsItemFounded(bool is_item_founded) { IsItemFounded = is_item_founded; }
  void SetProgressPercents(int stage_index, float progress_percent);
  void SetLevels(int current_level);
  void SetInCompleteAllStagesProgress();

  EStageState GetCurrentStageState() const { return CurrentStageState; }
  int GetCurrentStageIndex() const { return CurrentStageIndex; }
  const std::vector<platform::Ref<CStagedUIItem>>& GetStageItems() const { return StageItems; }

  platform::Ref<platform::SceneObject> StagedUIItemPrefab;
  platform::Ref<platform::SceneObject> Container;
  platform::Ref<platform::ui::Text> CurrentLevel;
  platform::Ref<platform::ui::Text> NextLevel;

 private:
  void StateMachine();
  void BuildStages();

  bool IsStageFinish = false;
  bool IsItemFounded = false;
  int32_t StageCount = 0;
  std::vector<platform::Ref<CStagedUIItem>> StageItems;
  int32_t CompletedStageCount = 0;
  EStageState CurrentStageState = EStageState::WaitForStageCount;
  int32_t CurrentStageIndex = 0;
  bool Built = false;
};
