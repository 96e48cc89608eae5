#include "motion/RegisterMotionTypes.h"

#include "motion/CGenericGridMap.h"
#include "motion/CGenericObjectMap.h"
#include "motion/CObjectJumpTransformer.h"
#include "motion/CObjectTransformer.h"
#include "motion/CSplineFollower.h"
#include "motion/CSplineObject.h"
#include "motion/CSplineObjectMap.h"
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
}
