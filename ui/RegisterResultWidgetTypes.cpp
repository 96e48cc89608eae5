/*
 * Enters five widget classes in the engine's type registry, one of them with a callable operation.
 */
#include "ui/RegisterResultWidgetTypes.h"

#include "platform/core/TypeRegistry.h"
#include "ui/CProgressBar.h"
#include "ui/CProgressbarRacer.h"
#include "ui/CRaceResultItem.h"
#include "ui/CRaceResultUI.h"
#include "ui/CStarRatingUI.h"

void RegisterResultWidgetTypes() {
  using platform::TypeRegistry;
  TypeRegistry::Register<CStarRatingUI>();
  TypeRegistry::Register<CProgressBar>();
  TypeRegistry::Register<CProgressbarRacer>();
  TypeRegistry::Register<CRaceResultItem>();
  // Hiding the list can also be requested through this name.
  TypeRegistry::Register<CRaceResultUI>().Operation("HideRaceResultUI", &CRaceResultUI::HideRaceResultUI);
}
