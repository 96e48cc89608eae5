#include "motion/RegisterMotionTypes.h"

#include "motion/CConstantVelocityController.h"
#include "motion/CGenericGridMap.h"
#include "motion/CGenericObjectMap.h"
#include "motion/CHommingGuidance.h"
#include "motion/CMotionController.h"
#include "motion/CMotionLoop.h"
#include "motion/CNavigationInput.h"
#include "motion/CObjectJumpTransformer.h"
#include "motion/CObjectMover.h"
#include "motion/CObjectRotater.h"
#include "motion/CObjectTransformer.h"
#include "motion/CSinusPathController.h"
#include "motion/CSplineFollower.h"
#include "motion/CSplineObject.h"
#include "motion/CSplineObjectMap.h"
#include "motion/CTextureOffsetAnimation.h"
#include "motion/LevelsControl.h"
#include "motion/Movement.h"
#include "motion/alpha.h"
#include "platform/core/TypeRegistry.h"
#include "platform/storage/EnumNames.h"

void RegisterMotionTypes() {
  platform::TypeRegistry::Register<CObjectTransformer>();
  platform::TypeRegistry::Register<CObjectJumpTransformer>();

  // Paths and object maps.
  platform::TypeRegistry::Register<CSplineFollower>().Operation("UpdatePosition", &CSplineFollower::UpdatePosition);
  platform::EnumNames::Register<CSplineFollower>("PathFollowMode", {"FollowSplineTangent", "FollowGameObjectForward"});
  platform::EnumNames::Register<CSplineFollower>("NextPathMode", {"FollowSplineTangent", "FollowGameObjectForward"});
  platform::TypeRegistry::Register<CSplineObject>();
  platform::TypeRegistry::Register<CSplineObjectMap>().Operation("LoadObjects", &CSplineObjectMap::LoadObjects);
  platform::TypeRegistry::Register<CGenericGridMap>();
  platform::TypeRegistry::Register<CGenericObjectMap>();
  // Motion loops.
  platform::TypeRegistry::Register<MotionLoop::CMotionController>();
  platform::TypeRegistry::Register<MotionLoop::CMotionLoop>();
  platform::EnumNames::Register<MotionLoop::CMotionLoop>("MotionWrapMode", {"Loop", "PingPong", "Clamp"});
  platform::EnumNames::Register<MotionLoop::CMotionLoop>("Space", {"LocalSpace", "WorldSpace", "CustomSpace"});
  // Simple movers.
  platform::TypeRegistry::Register<CObjectMover>();
  platform::TypeRegistry::Register<CObjectRotater>();
  platform::TypeRegistry::Register<Movement>();
  platform::TypeRegistry::Register<CConstantVelocityController>();
  platform::TypeRegistry::Register<CSinusPathController>();
  platform::TypeRegistry::Register<CTextureOffsetAnimation>();
  platform::TypeRegistry::Register<CNavigationInput>();
  platform::TypeRegistry::Register<LevelsControl>();
  platform::TypeRegistry::Register<alpha>();
  // Homing.
  platform::TypeRegistry::Register<CHommingGuidance>().Operation("Init", &CHommingGuidance::Init);
}
