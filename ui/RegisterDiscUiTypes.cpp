#include "ui/RegisterDiscUiTypes.h"

#include "platform/core/TypeRegistry.h"
#include "ui/CHealthUI.h"
#include "ui/CMenuBackdrop.h"
#include "ui/CDiscMuteButton.h"
#include "ui/CProductSpecificGamePlayUI.h"
#include "ui/CStagedProgressUI.h"
#include "ui/CStagedUIItem.h"
#include "ui/DiscGameFonts.h"

void RegisterDiscUiTypes() {
  using platform::TypeRegistry;
  TypeRegistry::Register<CProductSpecificGamePlayUI>()
      .Operation("HealthLost", &CProductSpecificGamePlayUI::HealthLost)
      .Operation("HealthGain", &CProductSpecificGamePlayUI::HealthGain);
  TypeRegistry::Register<CHealthUI>()
      .Operation("HealthLost", &CHealthUI::HealthLost)
      .Operation("HealthGain", &CHealthUI::HealthGain);
  TypeRegistry::Register<CStagedProgressUI>().Operation("SetInCompleteAllStagesProgress",
                                                        &CStagedProgressUI::SetInCompleteAllStagesProgress);
  TypeRegistry::Register<CStagedUIItem>()
      .Operation("OnStageInCompleted", &CStagedUIItem::OnStageInCompleted)
      .Operation("OnStageCompleted", &CStagedUIItem::OnStageCompleted);
  // The live scene behind the main menu.
  TypeRegistry::Register<CMenuBackdrop>();
  TypeRegistry::Register<CMenuCameraDrift>();
  TypeRegistry::Register<CDiscMuteButton>().Operation("Toggle", &CDiscMuteButton::Toggle);
  // The faces the interface's texts name.
  DefineGameFonts();
}
