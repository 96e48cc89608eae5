/*
 * Makes the two transformer components known to the type registry; callers must run this first.
 */
#include "motion/RegisterMotionTypes.h"

#include "motion/CObjectJumpTransformer.h"
#include "motion/CObjectTransformer.h"
#include "platform/core/TypeRegistry.h"

void RegisterMotionTypes() {
  platform::TypeRegistry::Register<CObjectTransformer>();
  platform::TypeRegistry::Register<CObjectJumpTransformer>();
}
