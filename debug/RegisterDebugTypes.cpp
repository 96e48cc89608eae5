/*
 * Puts the frame rate counter component into the platform's type registry.
 */
#include "debug/RegisterDebugTypes.h"

#include "debug/CFPSCounter.h"
#include "platform/core/TypeRegistry.h"

void RegisterDebugTypes() { platform::TypeRegistry::Register<CFPSCounter>(); }
