/*
 * Fills the type registry, so it must run before scenes using these components load.
 */
#include "util/RegisterUtilTypes.h"

#include "platform/core/TypeRegistry.h"
#include "util/CLifeController.h"
#include "util/CObjectPoolingSystem.h"

void RegisterUtilTypes() {
  platform::TypeRegistry::Register<CObjectPoolingSystem>();
  // The nested type needs its own entry.
  platform::TypeRegistry::Register<CObjectPoolingSystem::CPooledObjectTag>();
  platform::TypeRegistry::Register<CLifeController>();
}
