#include "ui/RegisterMenuTypes.h"

#include "platform/core/TypeRegistry.h"
#include "ui/CButton.h"
#include "ui/CButtonAddListenerInstance.h"
#include "ui/CEnableDisableTogether.h"
#include "ui/CGoalLabel.h"
#include "ui/CGridLayoutContentFit.h"
#include "ui/CMenuItemButton.h"
#include "ui/CObjectButtonAttacher.h"
#include "ui/CObjectGUI.h"
#include "ui/CPauseMenu.h"
#include "ui/CScreenFader.h"
#include "ui/CScrollView.h"
#include "ui/CShowcasedScrollview.h"
#include "ui/CSkinCard.h"
#include "ui/CSkinShop.h"
#include "ui/CSlideInButton.h"
#include "ui/CSquareAspectFit.h"
#include "ui/CTabButton.h"
#include "ui/CTabbedScrollView.h"
#include "ui/CTextValueChanger.h"
#include "ui/CUIScaler.h"
#include "ui/CVerticalLayoutManager.h"

void RegisterMenuTypes() {
  using platform::TypeRegistry;
  TypeRegistry::Register<CButton>();
  TypeRegistry::Register<CMenuItemButton>();
  TypeRegistry::Register<CTabButton>();
  TypeRegistry::Register<CScrollView>().Operation("Show", &CScrollView::Show).Operation("Hide", &CScrollView::Hide);
  TypeRegistry::Register<CShowcasedScrollview>();
  TypeRegistry::Register<CTabbedScrollView>();
  TypeRegistry::Register<CSlideInButton>()
      .Operation("SlideIn", &CSlideInButton::SlideIn)
      .Operation("SlideOut", &CSlideInButton::SlideOut);
  TypeRegistry::Register<CUIScaler>();
  TypeRegistry::Register<CSquareAspectFit>();
  TypeRegistry::Register<CGridLayoutContentFit>();
  TypeRegistry::Register<CVerticalLayoutManager>();
  TypeRegistry::Register<CObjectGUI>();
  TypeRegistry::Register<CObjectButtonAttacher>();
  TypeRegistry::Register<CButtonAddListenerInstance>();
  TypeRegistry::Register<CEnableDisableTogether>();
  TypeRegistry::Register<CTextValueChanger>();

  // The disc-skin shop of the main menu and the goal post's label, built from the above.
  TypeRegistry::Register<CSkinShop>()
      .Operation("OpenShop", &CSkinShop::OpenShop)
      .Operation("OpenShopAtHint", &CSkinShop::OpenShopAtHint)
      .Operation("CloseShop", &CSkinShop::CloseShop)
      .Operation("OnActionClicked", &CSkinShop::OnActionClicked);
  TypeRegistry::Register<CSkinCard>();
  TypeRegistry::Register<CGoalLabel>();

  // Escape: the pause panel in play, the quit question on the menu.
  TypeRegistry::Register<CPauseMenu>()
      .Operation("OnResumeClicked", &CPauseMenu::OnResumeClicked)
      .Operation("OnRestartClicked", &CPauseMenu::OnRestartClicked)
      .Operation("OnQuitLevelClicked", &CPauseMenu::OnQuitLevelClicked)
      .Operation("OnQuitGameClicked", &CPauseMenu::OnQuitGameClicked)
      .Operation("OnStayClicked", &CPauseMenu::OnStayClicked);

  // Fades every change of screen instead of cutting.
  TypeRegistry::Register<CScreenFader>();
}
