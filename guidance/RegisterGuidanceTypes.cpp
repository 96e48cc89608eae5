#include "guidance/RegisterGuidanceTypes.h"

#include "guidance/CHandIndicator.h"
#include "guidance/CInputIndicatorController.h"
#include "guidance/CShowTouches.h"
#include "guidance/CTouchDragIndicator.h"
#include "guidance/CTouchDragUI.h"
#include "guidance/CTouchGestureUI.h"
#include "guidance/CTouchGrabIndicator.h"
#include "platform/core/TypeRegistry.h"
#include "platform/storage/EnumNames.h"

void RegisterGuidanceTypes() {
  platform::TypeRegistry::Register<CTouchDragUI>()
      .Operation("Play", &CTouchDragUI::Play)
      .Operation("Stop", &CTouchDragUI::Stop);

  // Grab and tap indicator, gesture tutorials, hand and waypoint indicators.
  platform::TypeRegistry::Register<CTouchGrabIndicator>()
      .Operation("Tap", static_cast<void (CTouchGrabIndicator::*)()>(&CTouchGrabIndicator::Tap))
      .Operation("Touch", &CTouchGrabIndicator::Touch)
      .Operation("Grab", &CTouchGrabIndicator::Grab);
  platform::TypeRegistry::Register<CTouchGestureUI>()
      .Operation("Play", &CTouchGestureUI::Play)
      .Operation("Stop", &CTouchGestureUI::Stop)
      .Operation("StopImmediate", &CTouchGestureUI::StopImmediate);
  platform::EnumNames::RegisterFlags(CTouchGestureUI::StaticTypeName(), "ActionType",
                                     {{"None", 0},
                                      {"Move", 1},
                                      {"Scale", 2},
                                      {"SetAlpha", 4},
                                      {"ParticleOn", 8},
                                      {"ParticleOff", 16},
                                      {"TouchEffect", 32},
                                      {"HoldEffect", 64},
                                      {"TextOn", 128},
                                      {"TextOff", 256},
                                      {"OverrideText", 512}});
  platform::TypeRegistry::Register<CTouchDragIndicator>();
  platform::TypeRegistry::Register<CHandIndicator>();
  platform::TypeRegistry::Register<CInputIndicatorController>();
  platform::TypeRegistry::Register<CShowTouches>();
}
