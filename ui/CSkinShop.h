#pragma once
// The disc-skin shop of the main menu. Its SKINS button opens a panel of tabbed lists (one card
// per skin of the catalogue, made from ItemTemplate in the list named as the skin's tab) with the
// chosen skin showcased large. The action button under it buys the chosen skin with the stored
// coins (the spend and the unlock as one write), or puts an owned one on the discs. While the menu
// shows and a locked skin is affordable, the slide-in hint says so; a tap on it opens the shop on
// that skin.
#include <string>
#include <vector>

#include "app/CSkinCatalog.h"
#include "foundation/Types.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "ui/CMenuItemButton.h"
#include "ui/CSkinCard.h"
#include "ui/CSlideInButton.h"
#include "ui/CTabbedScrollView.h"

class CUserPersistentData;

class CSkinShop : public platform::Component {
  DP_COMPONENT(CSkinShop)

  static inline platform::Ref<CSkinShop> Instance;

  platform::Ref<CSkinCatalog> Catalog;
  platform::Ref<platform::SceneObject> Panel;  // hidden until the shop is opened
  platform::Ref<CTabbedScrollView> Tabs;
  platform::Ref<platform::SceneObject> ItemTemplate;  // one card: CMenuItemButton and CSkinCard
  platform::Ref<platform::ui::Text> ShowcaseName;
  platform::Ref<platform::ui::Text> ShowcaseStatus;
  platform::Ref<platform::ui::Text> CoinText;
  platform::Ref<platform::ui::Button> ActionButton;
  platform::Ref<platform::ui::Image> ActionFace;
  platform::Ref<platform::ui::Text> ActionLabel;
  platform::Ref<platform::SceneObject> ActionPriceChip;  // coin and price, shown with BUY
  platform::Ref<platform::ui::Text> ActionPrice;
  platform::Ref<CSlideInButton> Hint;
  platform::Ref<platform::ui::RawImage> HintPicture;
  platform::Ref<platform::ui::RawImage> WornPicture;  // the skin worn, on the SKINS button
  platform::Ref<platform::AudioSource> PurchaseSound;
  Rgba BuyColor{0.20f, 0.78f, 0.35f, 1.0f};
  Rgba SelectColor{0.23f, 0.51f, 0.96f, 1.0f};
  Rgba IdleColor{0.62f, 0.66f, 0.76f, 1.0f};  // nothing to do: too dear, or worn already
  float HintDelaySec = 0.6f;                  // after the menu shows
  float ActionLabelShift = 120.0f;            // the verb moves left by this to make room for the price

  template <class V>
  void Visit(V& v) {
    v("Catalog", Catalog);
    v("Panel", Panel);
    v("Tabs", Tabs);
    v("ItemTemplate", ItemTemplate);
    v("ShowcaseName", ShowcaseName);
    v("ShowcaseStatus", ShowcaseStatus);
    v("CoinText", CoinText);
    v("ActionButton", ActionButton);
    v("ActionFace", ActionFace);
    v("ActionLabel", ActionLabel);
    v("ActionPriceChip", ActionPriceChip);
    v("ActionPrice", ActionPrice);
    v("Hint", Hint);
    v("HintPicture", HintPicture);
    v("WornPicture", WornPicture);
    v("PurchaseSound", PurchaseSound);
    v("BuyColor", BuyColor);
    v("SelectColor", SelectColor);
    v("IdleColor", IdleColor);
    v("HintDelaySec", HintDelaySec);
    v("ActionLabelShift", ActionLabelShift);
  }

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  void OpenShop();
  // Opens the shop on the skin the hint shows.
  void OpenShopAtHint();
  void CloseShop();
  // Buys the skin showcased, or wears it when it is owned.
  void OnActionClicked();

  bool IsOpen() const;
  // The skin showcased, -1 before one is.
  int ShownSkin() const { return Shown; }
  int HintSkin() const { return HintedSkin; }
  // Showcases skin `id` in its tab, as a click on its card does.
  void ShowSkin(int id);
  // The card of skin `id`, or nullptr.
  CMenuItemButton* CardOf(int id) const;

 private:
  struct Entry {
    int skin = 0;
    int tab = 0;
    int item = 0;
    platform::Ref<CMenuItemButton> button;
    platform::Ref<CSkinCard> card;
  };
  CUserPersistentData* Data() const;
  void Populate();
  const Entry* EntryOf(int id) const;
  const Entry* EntryAt(int tab, int item) const;
  void OnSkinChosen(int tab, int item);
  void OnTabShown(int tab);
  // Owned, worn and affordable as they stand now: the cards, the showcase and the hint.
  void Refresh();
  void RefreshShowcase();
  void UpdateHint();
  // The cheapest locked skin the coins pay for, or -1.
  int AffordableSkin() const;

  std::vector<Entry> Entries;
  std::vector<char> Owned;  // per entry, as last read from the store
  int Worn = -1;
  int Shown = -1;
  int HintedSkin = -1;
  int ShownCoins = -1;
  bool HintOut = false;
  float EnabledAt = 0.0f;
};
