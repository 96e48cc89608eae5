#include "ui/CSkinShop.h"

#include <string>

#include "app/CUserPersistentData.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "ui/CGameplayUIBase.h"

namespace {

void Show(const platform::Ref<platform::SceneObject>& o, bool shown) {
  if (platform::SceneObject* s = o.Get(); s && s->ActiveSelf() != shown) s->SetActive(shown);
}

void SetText(const platform::Ref<platform::ui::Text>& t, const std::string& text) {
  if (platform::ui::Text* label = t.Get(); label && label->GetText() != text) label->SetText(text);
}

}  // namespace

void CSkinShop::Awake() {
  Instance = this;
  Populate();
  if (CTabbedScrollView* tabs = Tabs.Get()) {
    tabs->SetOnTabItemSelectedCallback([self = platform::Ref<CSkinShop>(this)](int tab, int item) {
      if (CSkinShop* shop = self.Get()) shop->OnSkinChosen(tab, item);
    });
    tabs->SetOnTabSelectedCallback([self = platform::Ref<CSkinShop>(this)](int tab) {
      if (CSkinShop* shop = self.Get()) shop->OnTabShown(tab);
    });
  }
}

void CSkinShop::OnEnable() {
  EnabledAt = platform::Time::Now();
  Refresh();
}

CUserPersistentData* CSkinShop::Data() const { return CUserPersistentData::Instance.Get(); }

void CSkinShop::Populate() {
  CSkinCatalog* catalog = Catalog.Get();
  CTabbedScrollView* tabs = Tabs.Get();
  platform::SceneObject* card_template = ItemTemplate.Get();
  const std::string where = "CSkinShop on '" + GetSceneObject().Path() + "'";
  if (catalog == nullptr || tabs == nullptr || card_template == nullptr || !tabs->ScrollViewContainer) {
    platform::Log::DiagError(where + ": " +
                             (catalog == nullptr  ? "Catalog"
                              : tabs == nullptr   ? "Tabs"
                              : card_template == nullptr ? "ItemTemplate"
                                                         : "Tabs.ScrollViewContainer") +
                             " is not assigned; the shop lists no skins");
    return;
  }
  // The lists in tab order, as the tabbed view numbers them: one per child of its container.
  std::vector<CShowcasedScrollview*> lists;
  for (platform::SceneObject* child : tabs->ScrollViewContainer->GetSceneObject().Children())
    lists.push_back(child->GetComponent<CShowcasedScrollview>());
  std::vector<int> per_tab(lists.size(), 0);
  for (const SSkinInfo& skin : catalog->Skins) {
    if (EntryOf(skin.Id) != nullptr) {
      platform::Log::DiagError(where + ": skin '" + skin.Name + "' repeats the id " + std::to_string(skin.Id) +
                               " of an earlier one; it is not listed");
      continue;
    }
    size_t tab = 0;
    while (tab < lists.size() && !(lists[tab] && lists[tab]->ViewName == skin.Tab)) ++tab;
    if (tab == lists.size() || !lists[tab]->Content) {
      platform::Log::DiagError(where + ": skin '" + skin.Name + "' belongs to the tab '" + skin.Tab +
                               "', which the shop has no list for; it is not listed");
      continue;
    }
    platform::SceneObject& copy =
        GetWorld().InstantiateAsChild(*card_template, lists[tab]->Content->GetSceneObject());
    copy.SetName(skin.Name);
    copy.SetActive(true);
    auto* button = copy.GetComponent<CMenuItemButton>();
    if (button == nullptr) {
      platform::Log::DiagError(where + ": ItemTemplate carries no CMenuItemButton; the shop lists no skins");
      GetWorld().DestroyImmediate(copy);
      return;
    }
    // Set before the card's creation hook runs (its list may still be hidden): its slot.
    button->Id = per_tab[tab]++;
    if (platform::ui::RawImage* picture = button->ItemImage.Get()) picture->SetTextureName(skin.Texture);
    auto* card = copy.GetComponent<CSkinCard>();
    if (card) {
      SetText(card->NameText, skin.Name);
      SetText(card->PriceText, std::to_string(skin.Price));
    }
    Entries.push_back({skin.Id, static_cast<int>(tab), button->Id, button, card});
  }
  Owned.assign(Entries.size(), 0);
}

const CSkinShop::Entry* CSkinShop::EntryOf(int id) const {
  for (const Entry& e : Entries)
    if (e.skin == id) return &e;
  return nullptr;
}

const CSkinShop::Entry* CSkinShop::EntryAt(int tab, int item) const {
  for (const Entry& e : Entries)
    if (e.tab == tab && e.item == item) return &e;
  return nullptr;
}

CMenuItemButton* CSkinShop::CardOf(int id) const {
  const Entry* e = EntryOf(id);
  return e ? e->button.Get() : nullptr;
}

bool CSkinShop::IsOpen() const {
  const platform::SceneObject* panel = Panel.Get();
  return panel && panel->ActiveSelf();
}

void CSkinShop::Refresh() {
  CUserPersistentData* data = Data();
  CSkinCatalog* catalog = Catalog.Get();
  if (data == nullptr || catalog == nullptr) return;
  Worn = catalog->WornSkin(*data);
  ShownCoins = data->GetTotalCoins();
  if (const SSkinInfo* worn = catalog->Find(Worn))
    if (platform::ui::RawImage* picture = WornPicture.Get(); picture && picture->TextureName() != worn->Texture)
      picture->SetTextureName(worn->Texture);
  for (size_t i = 0; i < Entries.size(); ++i) {
    const Entry& e = Entries[i];
    const SSkinInfo* skin = catalog->Find(e.skin);
    const bool owned = skin && catalog->IsOwned(*skin, *data);
    Owned[i] = owned;
    if (CMenuItemButton* button = e.button.Get()) {
      button->SetUnlocked(owned);
      // A locked picture is shown a little dimmed under its lock.
      if (platform::ui::RawImage* picture = button->ItemImage.Get())
        picture->SetColor(owned ? Rgba(1.0f) : Rgba(0.78f, 0.8f, 0.86f, 1.0f));
    }
    if (CSkinCard* card = e.card.Get()) {
      Show(card->WornBadge, e.skin == Worn);
      if (platform::ui::Text* price = card->PriceText.Get())
        price->SetColor(skin && ShownCoins >= skin->Price ? card->AffordableColor : card->TooDearColor);
    }
  }
  SetText(CoinText, std::to_string(ShownCoins));
  const int affordable = AffordableSkin();
  if (affordable != HintedSkin) {
    HintedSkin = affordable;
    if (const SSkinInfo* skin = catalog->Find(affordable))
      if (platform::ui::RawImage* picture = HintPicture.Get()) picture->SetTextureName(skin->Texture);
  }
  RefreshShowcase();
}

int CSkinShop::AffordableSkin() const {
  const CSkinCatalog* catalog = Catalog.Get();
  if (catalog == nullptr) return -1;
  int best = -1, best_price = 0;
  for (size_t i = 0; i < Entries.size(); ++i) {
    if (Owned[i]) continue;
    const SSkinInfo* skin = catalog->Find(Entries[i].skin);
    if (skin && skin->Price <= ShownCoins && (best < 0 || skin->Price < best_price)) {
      best = skin->Id;
      best_price = skin->Price;
    }
  }
  return best;
}

void CSkinShop::RefreshShowcase() {
  CSkinCatalog* catalog = Catalog.Get();
  if (catalog == nullptr) return;
  const int id = Shown >= 0 ? Shown : Worn;
  const SSkinInfo* skin = catalog->Find(id);
  const Entry* e = EntryOf(id);
  if (skin == nullptr || e == nullptr) return;
  const bool owned = Owned[static_cast<size_t>(e - Entries.data())] != 0;
  const bool worn = id == Worn;
  const bool affordable = ShownCoins >= skin->Price;
  SetText(ShowcaseName, skin->Name);
  std::string status, action;
  Rgba color = IdleColor;
  bool can_act = false;
  if (worn) {
    status = "On your disc";
    action = "SELECTED";
  } else if (owned) {
    status = "Yours: select it to play with it";
    action = "SELECT";
    color = SelectColor;
    can_act = true;
  } else if (affordable) {
    status = "Unlock it for " + std::to_string(skin->Price) + " coins";
    action = "BUY";
    color = BuyColor;
    can_act = true;
  } else {
    status = "Earn " + std::to_string(skin->Price - ShownCoins) + " more coins to unlock it";
    action = "BUY";
  }
  SetText(ShowcaseStatus, status);
  SetText(ActionLabel, action);
  const bool priced = !owned;
  Show(ActionPriceChip, priced);
  SetText(ActionPrice, std::to_string(skin->Price));
  // The verb moves aside for the price chip.
  if (platform::ui::Text* label = ActionLabel.Get())
    if (auto* rect = label->GetSceneObject().GetComponent<platform::ui::RectTransform>())
      rect->SetAnchoredPosition({priced ? -ActionLabelShift : 0.0f, rect->AnchoredPosition().y});
  if (platform::ui::Image* face = ActionFace.Get()) face->SetColor(color);
  if (platform::ui::Button* button = ActionButton.Get()) button->SetInteractable(can_act);
}

void CSkinShop::Update() {
  CUserPersistentData* data = Data();
  if (data == nullptr) return;
  if (data->GetTotalCoins() != ShownCoins) Refresh();
  UpdateHint();
}

void CSkinShop::UpdateHint() {
  CSlideInButton* hint = Hint.Get();
  if (hint == nullptr || hint->IsSliding()) return;
  const bool wanted = !IsOpen() && HintedSkin >= 0 && platform::Time::Now() - EnabledAt >= HintDelaySec;
  if (wanted && hint->GetButtonState() == EButtonState::Disabled) hint->SlideIn();
  if (!wanted && hint->GetButtonState() == EButtonState::Enabled) hint->SlideOut();
}

void CSkinShop::ShowSkin(int id) {
  const Entry* e = EntryOf(id);
  CTabbedScrollView* tabs = Tabs.Get();
  if (e == nullptr || tabs == nullptr) return;
  const int tab = e->tab, item = e->item;
  if (tabs->GetSelectedTab() != tab) tabs->SelectTab(tab);
  // One highlighted card in the whole shop.
  for (const Entry& other : Entries)
    if (CMenuItemButton* b = other.button.Get()) b->SetSelected(false);
  tabs->SetSelectedTabItem(tab, item);
  Shown = id;
  RefreshShowcase();
}

void CSkinShop::OpenShop() {
  platform::SceneObject* panel = Panel.Get();
  if (panel == nullptr) return;
  Refresh();
  const int id = Worn;
  panel->SetActive(true);
  if (const Entry* e = EntryOf(id))
    if (CTabbedScrollView* tabs = Tabs.Get()) {
      // Seen by the view's and the lists' first frame, when the shop is opened for the first time
      // (the lists are known once the panel has come to life).
      tabs->SetInitialTab(e->tab);
      tabs->SetInitialTabItem(e->tab, e->item);
    }
  ShowSkin(id);
}

void CSkinShop::OpenShopAtHint() {
  const int hinted = HintedSkin;
  OpenShop();
  if (hinted >= 0) ShowSkin(hinted);
}

void CSkinShop::CloseShop() {
  if (platform::SceneObject* panel = Panel.Get()) panel->SetActive(false);
  EnabledAt = platform::Time::Now();
}

void CSkinShop::OnSkinChosen(int tab, int item) {
  if (const Entry* e = EntryAt(tab, item)) {
    Shown = e->skin;
    RefreshShowcase();
  }
}

void CSkinShop::OnTabShown(int tab) {
  CTabbedScrollView* tabs = Tabs.Get();
  CShowcasedScrollview* list = tabs ? tabs->GetTab(tab) : nullptr;
  if (list == nullptr) return;
  if (const Entry* e = EntryAt(tab, list->GetSelectedItem())) {
    tabs->SetSelectedTabItem(tab, e->item);  // the showcase shows this list's card
    Shown = e->skin;
    RefreshShowcase();
  }
}

void CSkinShop::OnActionClicked() {
  CUserPersistentData* data = Data();
  CSkinCatalog* catalog = Catalog.Get();
  const SSkinInfo* skin = catalog ? catalog->Find(Shown >= 0 ? Shown : Worn) : nullptr;
  if (data == nullptr || skin == nullptr) return;
  const Entry* e = EntryOf(skin->Id);
  const bool owned = e && Owned[static_cast<size_t>(e - Entries.data())];
  if (!owned) {
    if (!data->BuySkin(skin->Id, skin->Price)) return;  // too dear: nothing changes
    platform::Log::Info("CSkinShop bought " + skin->Name + " for " + std::to_string(skin->Price) + " coins");
    if (platform::AudioSource* sound = PurchaseSound.Get()) sound->Play();
    if (CGameplayUIBase* ui = CGameplayUIBase::Instance.Get()) ui->SetMainMenuTotalCoins(data->GetTotalCoins());
  } else if (skin->Id != Worn) {
    data->SelectSkin(skin->Id);
    platform::Log::Info("CSkinShop selected " + skin->Name);
  }
  Refresh();
}
