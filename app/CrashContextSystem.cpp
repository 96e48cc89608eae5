#include "app/CrashContextSystem.h"

#include "app/CLevelManagerBase.h"
#include "app/CSceneManagerBase.h"
#include "platform/core/CrashReporter.h"

namespace game {

using platform::CrashReporter;

void CrashContextSystem::EndFrame(platform::World& world) {
  if (world.ActiveSceneIndex() != scene_) {
    scene_ = world.ActiveSceneIndex();
    CrashReporter::SetContext(CrashReporter::Context::Scene,
                              scene_ < 0 ? std::string()
                                         : world.ActiveSceneName() + " (build index " + std::to_string(scene_) + ")");
  }
  const CLevelManagerBase* lm = CLevelManagerBase::Instance.Get();
  const CSceneManagerBase* sm = CSceneManagerBase::Instance.Get();
  const int number = sm ? sm->GetLevelIndex() : (lm ? lm->LevelInScene + 1 : -1);
  const void* object = nullptr;
  if (lm && lm->LevelInScene >= 0 && lm->LevelInScene < static_cast<int>(lm->Levels.size()))
    object = lm->Levels[static_cast<size_t>(lm->LevelInScene)].Get();
  if (number == level_number_ && object == level_object_) return;
  level_number_ = number;
  level_object_ = object;
  std::string text;
  if (lm) {
    text = std::to_string(number);
    if (object) text += " (" + static_cast<const platform::SceneObject*>(object)->GetName() + ")";
  }
  CrashReporter::SetContext(CrashReporter::Context::Level, text);
}

}  // namespace game
