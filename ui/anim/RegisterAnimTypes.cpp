#include "ui/anim/RegisterAnimTypes.h"

#include "platform/core/TypeRegistry.h"
#include "ui/anim/CScaleTransform.h"

void RegisterAnimTypes() { platform::TypeRegistry::Register<CScaleTransform>(); }
