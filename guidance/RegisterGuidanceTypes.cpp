/*
 * Binds the operation names to CTouchDragUI's methods; renaming a string breaks bindings that use
 * it.
 */
#include "guidance/RegisterGuidanceTypes.h"

#include "guidance/CTouchDragUI.h"
#include "platform/core/TypeRegistry.h"

void RegisterGuidanceTypes() {
  platform::TypeRegistry::Register<CTouchDragUI>()
      .Operation("Play", &CTouchDragUI::Play)
      .Operation("Stop", &CTouchDragUI::Stop);
}
