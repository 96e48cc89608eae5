#include "app/RegisterApp.h"

#include "app/CAppBase.h"
#include "app/CGameManagerBase.h"
#include "app/CGlobals.h"
#include "app/CLevelManagerBase.h"
#include "app/CLevelObject.h"
#include "app/CLevelProcessorBase.h"
#include "app/CPointSystems.h"
#include "app/CProductSpecificApp.h"
#include "app/CProductSpecificGameManager.h"
#include "app/CProductSpecificLevelManager.h"
#include "app/CProductSpecificLevelProcessor.h"
#include "app/CSceneManagerBase.h"
#include "app/CSkinCatalog.h"
#include "app/CUserPersistentData.h"
#include "platform/assets/Resources.h"
#include "platform/core/TypeRegistry.h"
#include "services/CAnalyticsManager.h"
#include "services/CVarnKitAnalyticsImplementor.h"
#include "ui/CBannerMessage.h"
#include "ui/CFirstLaunchTutorial.h"
#include "ui/CGameplayUIBase.h"
#include "ui/CRewardData.h"
#include "platform/storage/EnumNames.h"
#include "ui/CTutorialReplayButton.h"

void RegisterAppTypes() {
  using platform::TypeRegistry;

  // Operations registered on a base are found for every derived type.
  TypeRegistry::Register<CAppBase>()
      .Operation("StartPlay", &CAppBase::StartPlay)
      .Operation("OnRestartClicked", &CAppBase::OnRestartClicked)
      .Operation("OnNextLevelClicked", &CAppBase::OnNextLevelClicked)
      .Operation("OnNextLevelWithWithMultipliedCoinClicked", &CAppBase::OnNextLevelWithWithMultipliedCoinClicked)
      .Operation("OnWatchVideoAndGetRewardClicked", &CAppBase::OnWatchVideoAndGetRewardClicked)
      .Operation("OnReviveClicked", &CAppBase::OnReviveClicked)
      .Operation("PassLevel", &CAppBase::PassLevel)
      .Operation("OnShowInventoryClicked", &CAppBase::OnShowInventoryClicked)
      .Operation("OnInventoryCloseClicked", &CAppBase::OnInventoryCloseClicked)
      .Operation("ChangeNextLevel", &CAppBase::ChangeNextLevel);
  TypeRegistry::Register<CProductSpecificApp>();

  TypeRegistry::Register<CGameManagerBase>()
      .Operation("EndLevelRequest", &CGameManagerBase::EndLevelRequest)
      .Operation("ImmadiateEndLevel", &CGameManagerBase::ImmadiateEndLevel)
      .Operation("ShakeCameraStrong", &CGameManagerBase::ShakeCameraStrong)
      .Operation("ShakeCameraWeak", &CGameManagerBase::ShakeCameraWeak)
      .Operation("ShakeSmall", &CGameManagerBase::ShakeSmall);
  TypeRegistry::Register<CProductSpecificGameManager>()
      .Operation("StartCountDown", &CProductSpecificGameManager::StartCountDown)
      .RoutineOp("CrCountDown", &CProductSpecificGameManager::CrCountDown);

  TypeRegistry::Register<CLevelProcessorBase>();
  TypeRegistry::Register<CProductSpecificLevelProcessor>();
  TypeRegistry::Register<CSceneManagerBase>()
      .Operation("LoadNextScene", &CSceneManagerBase::LoadNextScene)
      .Operation("ReloadCurrentScene", &CSceneManagerBase::ReloadCurrentScene)
      .Operation("ChangeSceneInd", &CSceneManagerBase::ChangeSceneInd);
  TypeRegistry::Register<CLevelManagerBase>()
      .Operation("LoadLevel", &CLevelManagerBase::LoadLevel)
      .Operation("NextLevel", &CLevelManagerBase::NextLevel);
  TypeRegistry::Register<CProductSpecificLevelManager>();
  TypeRegistry::Register<CLevelObject>();
  TypeRegistry::Register<CGlobals>();
  TypeRegistry::Register<CPointSystems>();
  TypeRegistry::Register<CUserPersistentData>()
      .Operation("Save", &CUserPersistentData::Save)
      .Operation("Reset", &CUserPersistentData::Reset);

  TypeRegistry::Register<CGameplayUIBase>()
      .Operation("ShowWeaponInventory", &CGameplayUIBase::ShowWeaponInventory)
      .Operation("CloseWeaponInventory", &CGameplayUIBase::CloseWeaponInventory)
      .Operation("ShowHorizontalDragIndicator", &CGameplayUIBase::ShowHorizontalDragIndicator)
      .Operation("HideHorizontalDragIndicator", &CGameplayUIBase::HideHorizontalDragIndicator)
      .Operation("ShowHorizontalSwipeIndicator", &CGameplayUIBase::ShowHorizontalSwipeIndicator)
      .Operation("HideHorizontalSwipeIndicator", &CGameplayUIBase::HideHorizontalSwipeIndicator)
      .Operation("ShowTapAndDragIndicator", &CGameplayUIBase::ShowTapAndDragIndicator)
      .Operation("HideTapAndDragIndicator", &CGameplayUIBase::HideTapAndDragIndicator);
  TypeRegistry::Register<CRewardData>();

  TypeRegistry::Register<CAnalyticsManager>();
  TypeRegistry::Register<CVarnKitAnalyticsImplementor>();

  // The disc skins on sale: {"type": "SkinCatalog"} files (Resources/Skins/DiscSkins.json).
  platform::Resources::RegisterType<CSkinCatalog>("SkinCatalog");
  // The first-launch tutorial, its replay from the menu, and banner lines for scene events.
  TypeRegistry::Register<CFirstLaunchTutorial>()
      .Operation("PlayIfNotSeen", &CFirstLaunchTutorial::PlayIfNotSeen)
      .Operation("StopTutorial", &CFirstLaunchTutorial::StopTutorial);
  TypeRegistry::Register<CTutorialReplayButton>().Operation("ReplayTutorial", &CTutorialReplayButton::ReplayTutorial);
  TypeRegistry::Register<CBannerMessage>().Operation("Show", &CBannerMessage::Show);
  // A level's fog mode by the engine's numbers (or names); any other number is refused, naming
  // its file, object and field.
  platform::EnumNames::RegisterValues("*", "mFogMode", {{"Linear", 1}, {"Exponential", 2}, {"ExponentialSquared", 3}});
}
