#include "disc/RegisterDisc.h"

#include "disc/CCoin.h"
#include "disc/CCoinStopGlow.h"
#include "disc/CCoinGroup.h"
#include "disc/CDisc.h"
#include "disc/CDiscLevelProcessor.h"
#include "disc/CDiscLogicController.h"
#include "disc/CDiscSkin.h"
#include "disc/CGameSounds.h"
#include "disc/CGenericGameObjectContainer.h"
#include "disc/CGoalPost.h"
#include "disc/CLineRenderer.h"
#include "disc/CLineRendererTileTexture.h"
#include "disc/CNetController.h"
#include "disc/CObstacle.h"
#include "disc/CParticleBasedLine.h"
#include "disc/CProductSpecificLevelObject.h"
#include "disc/CVelocityController.h"
// Motion around the play.
#include "disc/CCourseFlyOver.h"
#include "disc/CWinCoinSweep.h"
#include "platform/core/TypeRegistry.h"
#include "platform/storage/EnumNames.h"

void RegisterDiscTypes() {
  using platform::TypeRegistry;
  TypeRegistry::Register<CDiscLevelProcessor>()
      .Operation("SpawnDiscs", &CDiscLevelProcessor::SpawnDiscs)
      .Operation("OnSwipe", &CDiscLevelProcessor::OnSwipe)
      .Operation("ThrowDisc", &CDiscLevelProcessor::ThrowDisc)
      .Operation("HealthLost", &CDiscLevelProcessor::HealthLost)
      .Operation("HealthGain", &CDiscLevelProcessor::HealthGain)
      .Operation("CheckSuccesfullPass", &CDiscLevelProcessor::CheckSuccesfullPass)
      .Operation("PublishInstance", &CDiscLevelProcessor::PublishInstance);
  TypeRegistry::Register<CDiscLogicController>();
  TypeRegistry::Register<CDisc>();
  TypeRegistry::Register<CVelocityController>();
  TypeRegistry::Register<CGenericGameObjectContainer>();
  TypeRegistry::Register<CNetController>().Operation("ClearAllNets", &CNetController::ClearAllNets);
  TypeRegistry::Register<CLineRenderer>().Operation("DontShow", &CLineRenderer::DontShow);
  TypeRegistry::Register<CLineRendererTileTexture>();
  TypeRegistry::Register<CParticleBasedLine>();
  TypeRegistry::Register<CGoalPost>();
  TypeRegistry::Register<CObstacle>();
  // Level files name the motion: "ObstacleType": "HitableLeft".
  platform::EnumNames::Register<CObstacle>(
      "ObstacleType", {"Rotatable", "MoveableHorizontal", "MoveableVertical", "HitableLeft", "HitableRight"});
  TypeRegistry::Register<CCoin>();
  TypeRegistry::Register<CCoinGroup>();
  TypeRegistry::Register<CProductSpecificLevelObject>();
  TypeRegistry::Register<CDiscSkin>();
  TypeRegistry::Register<CCoinStopGlow>();
  // Motion around the play.
  TypeRegistry::Register<CCourseFlyOver>().Operation("Skip", &CCourseFlyOver::Skip);
  TypeRegistry::Register<CWinCoinSweep>();
  // The game's sounds and music; the menu's mute button calls ToggleMute.
  TypeRegistry::Register<CGameSounds>().Operation("ToggleMute", &CGameSounds::ToggleMute);
}
