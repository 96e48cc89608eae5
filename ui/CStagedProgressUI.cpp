/*
 * Runs the stage bar as a state machine that takes at most one step per Update. Callers only set
 * the stage count and the finished flag; the machine picks them up, builds the segments once and
 * advances CurrentStageIndex. Progress and reset calls have no effect until the segments are
 * built.
 */
#include "ui/CStagedProgressUI.h"

#include <stdexcept>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "util/CSceneUtil.h"

void CStagedProgressUI::Start() {
  StagedProgressUIInstance = this;
  CurrentStageState = EStageState::WaitForStageCount;
}

void CStagedProgressUI::StateMachine() {
  switch (CurrentStageState) {
    case EStageState::WaitForStageCount:
      if (StageCount > 0) CurrentStageState = EStageState::InitState;
      break;
    case EStageState::InitState:
      BuildStages();
      CurrentStageState = EStageState::StageProcessing;
      break;
    case EStageState::StageProcessing:
      // The flag is cleared as it is counted, so one request advances one stage. Setting it twice
      // before this step still counts once.
      if (IsStageFinish) {
        IsStageFinish = false;
        CurrentStageIndex += 1;
        CurrentStageState = EStageState::CurrentStageCompleted;
      }
      break;
    case EStageState::CurrentStageCompleted:
      CurrentStageState = EStageState::StageProcessing;
      // The index was already raised, so it equals the number of finished stages: with 3 stages,
      // the third finish makes it 3 and ends the run.
      if (CurrentStageIndex == StageCount) {
        CurrentStageState = EStageState::AllStageCompleted;
        platform::Log::Info("All Stages Done!");
      }
      break;
    case EStageState::StageItemFound:
    case EStageState::AllStageCompleted:
      break;
    default:
      throw std::logic_error("CStagedProgressUI: stage state " + std::to_string(static_cast<int>(CurrentStageState)) +
                             " is not implemented");
  }
}

void CStagedProgressUI::BuildStages() {
  // Sized before the template check, so each stage index has an entry, null where no segment
  // exists.
  StageItems.assign(static_cast<size_t>(StageCount), nullptr);
  platform::Log::Info("Stage Count:" + std::to_string(StageCount));
  platform::SceneObject* prefab = StagedUIItemPrefab.Get();
  if (!prefab) {
    platform::Log::DiagError("CStagedProgressUI on '" + GetSceneObject().Path() +
                             "': StagedUIItemPrefab is not assigned; no segments are built");
    // Set even without segments: SetProgressPercents and the reset then simply pass over the null
    // entries.
    Built = true;
    return;
  }
  for (int i = 0; i < StageCount; ++i) {
    platform::SceneObject& copy = CSceneUtil::Clone(*prefab);
    if (platform::SceneObject* parent = Container.Get()) copy.SetParent(parent, true);
    // Scale is set after the segment joins Container, so attaching it cannot leave another local
    // scale behind.
    copy.GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    CStagedUIItem* item = copy.GetComponent<CStagedUIItem>();
    StageItems[static_cast<size_t>(i)] = item;
    if (item) item->OnStageInCompleted();
  }
  Built = true;
}

void CStagedProgressUI::SetProgressPercents(int stage_index, float progress_percent) {
  if (!Built) return;
  // The index is zero-based and checked: with 3 stages, 3 or -1 throws std::out_of_range.
  CStagedUIItem* item = StageItems.at(static_cast<size_t>(stage_index)).Get();
  if (item) item->SetProgressPercentStaged(progress_percent);
}

void CStagedProgressUI::SetLevels(int current_level) {
  if (platform::ui::Text* t = CurrentLevel.Get()) t->SetText(std::to_string(current_level));
  if (platform::ui::Text* t = NextLevel.Get()) t->SetText(std::to_string(current_level + 1));
}

// Resets only the look of the segments; the stage index and the state stay as they are.
void CStagedProgressUI::SetInCompleteAllStagesProgress() {
  if (!Built) return;
  for (const auto& r : StageItems)
    if (CStagedUIItem* item = r.Get()) {
      item->OnStageInCompleted();
      item->SetProgressPercentStaged(0.0f);
    }
}
