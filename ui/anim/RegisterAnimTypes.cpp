/*
 * Enters the three animation components in the engine's type registry; none of them is given an
 * operation.
 */
#include "ui/anim/RegisterAnimTypes.h"

#include "platform/core/TypeRegistry.h"
#include "ui/anim/CScaleTransform.h"
#include "ui/anim/CUIAnimatedFadeIn.h"
#include "ui/anim/CUIAnimations.h"

void RegisterAnimTypes() {
  platform::TypeRegistry::Register<CUIAnimations>();
  platform::TypeRegistry::Register<CUIAnimatedFadeIn>();
  platform::TypeRegistry::Register<CScaleTransform>();
}
