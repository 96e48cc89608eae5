// Buttons and menus: button ids by sibling index, lists with one selected item, tabs made from the
// lists found, and the slide-in widget's places and settle, on small hand-built widget trees.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../widgets/WidgetTest.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "ui/CButton.h"
#include "ui/CMenuItemButton.h"
#include "ui/CShowcasedScrollview.h"
#include "ui/CSlideInButton.h"
#include "ui/CTabButton.h"
#include "ui/CTabbedScrollView.h"
#include "ui/anim/Easing.h"

namespace {

using platform::LogChannel;
using platform::SceneObject;
using platform::ScopedLogCapture;
using platform::ui::Button;
using platform::ui::RectTransform;

class Menus : public WidgetTest {
 protected:
  Menus() {
    canvas = &world.CreateObject("Canvas");
    canvas->AddComponent<platform::ui::Canvas>();
  }
  SceneObject& Widget(const std::string& name, SceneObject* parent) {
    SceneObject& o = world.CreateObject(name, parent ? parent : canvas);
    o.AddComponent<RectTransform>();
    return o;
  }
  // An item with a picture of its own and a selected marker, under `content`.
  CMenuItemButton& Item(SceneObject& content, const std::string& name, int id = -1) {
    SceneObject& o = Widget(name, &content);
    o.AddComponent<Button>();
    SceneObject& marker = Widget("Selected", &o);
    marker.SetActive(false);
    SceneObject& picture = Widget("Picture", &o);
    auto& raw = picture.AddComponent<platform::ui::RawImage>();
    raw.SetTexture(platform::ui::Sprite::FromPixels(name, 1, 1, {255, 255, 255, 255}));
    auto item = std::make_unique<CMenuItemButton>();
    item->Id = id;
    item->SelectedImage = &marker;
    item->ItemImage = &raw;
    return static_cast<CMenuItemButton&>(o.AttachComponent(std::move(item)));
  }
  // A showcased list named `name` with `items` items under `parent`.
  CShowcasedScrollview& List(SceneObject& parent, const std::string& name, int items) {
    SceneObject& o = Widget(name, &parent);
    SceneObject& content = Widget("Content", &o);
    for (int i = 0; i < items; ++i) Item(content, name + std::to_string(i));
    auto list = std::make_unique<CShowcasedScrollview>();
    list->ViewName = name;
    list->Content = content.GetComponent<RectTransform>();
    return static_cast<CShowcasedScrollview&>(o.AttachComponent(std::move(list)));
  }
  static bool Marked(CShowcasedScrollview& list, int item) {
    return list.ItemAt(item)->SelectedImage->ActiveSelf();
  }
  SceneObject* canvas;
};

TEST_F(Menus, AButtonReportsItsIdOrItsIndexAmongItsSiblings) {
  SceneObject& row = Widget("Row", nullptr);
  std::vector<CButton*> buttons;
  for (int id : {-1, 7, -1}) {
    SceneObject& o = Widget("B", &row);
    o.AddComponent<Button>();
    auto b = std::make_unique<CButton>();
    b->Id = id;
    buttons.push_back(static_cast<CButton*>(&o.AttachComponent(std::move(b))));
  }
  // A copy made as a child counts its place among its new siblings: it is parented before its
  // creation hooks run.
  SceneObject& stored = world.CreateTemplate("Stored");
  stored.AddComponent<RectTransform>();
  stored.AddComponent<Button>();
  stored.AddComponent<CButton>();
  SceneObject& copy = world.InstantiateAsChild(stored, row);
  std::vector<int> clicked;
  for (CButton* b : buttons) b->SetOnButtonClickedCallback([&](int id) { clicked.push_back(id); });
  buttons[2]->SetOnButtonClickedCallback([&](int id) { clicked.push_back(100 + id); });
  for (CButton* b : buttons) b->GetButton()->Click();
  EXPECT_EQ(clicked, (std::vector<int>{0, 7, 2, 102}));
  EXPECT_EQ(copy.GetComponent<CButton>()->GetId(), 3);
  // Without subscribers a click does nothing.
  SceneObject& lone = Widget("Lone", &row);
  lone.AddComponent<Button>();
  CButton& quiet = lone.AddComponent<CButton>();
  EXPECT_EQ(quiet.GetId(), 4);
  quiet.GetButton()->Click();
}

TEST_F(Menus, ClickingAnItemMovesTheMarkerTellsTheSubscribersAndShowcasesIt) {
  CShowcasedScrollview& list = List(*canvas, "Colours", 6);
  SceneObject& show = Widget("Showcase", nullptr);
  list.ShowcaseImage = &show.AddComponent<platform::ui::RawImage>();
  list.SetInitialItem(1);
  std::vector<int> selected;
  list.SetOnItemSelectedCallback([&](int item) { selected.push_back(item); });
  auto* fitter = list.Content->GetSceneObject().GetComponent<platform::ui::ContentSizeFitter>();
  ASSERT_NE(fitter, nullptr) << "the content grows with its items";
  EXPECT_EQ(fitter->VerticalFit(), platform::ui::FitMode::PreferredSize);
  EXPECT_EQ(fitter->HorizontalFit(), platform::ui::FitMode::Unconstrained);
  Frames(1);
  EXPECT_EQ(list.GetSelectedItem(), 1);
  EXPECT_TRUE(Marked(list, 1));
  EXPECT_EQ(show.GetComponent<platform::ui::RawImage>()->GetTexture(), list.ItemAt(1)->GetTexture());

  ScopedLogCapture log;
  list.ItemAt(4)->GetButton()->Click();
  EXPECT_FALSE(Marked(list, 1));
  EXPECT_TRUE(Marked(list, 4));
  EXPECT_EQ(selected, (std::vector<int>{4}));
  EXPECT_TRUE(log.Sink().Contains("Colours 4 clicked."));
  EXPECT_EQ(show.GetComponent<platform::ui::RawImage>()->GetTexture(), list.ItemAt(4)->GetTexture());

  // Selecting from code marks the new item and leaves the old marker; nobody is told.
  list.SetSelectedItem(2);
  EXPECT_TRUE(Marked(list, 4));
  EXPECT_TRUE(Marked(list, 2));
  EXPECT_EQ(selected.size(), 1u);
  EXPECT_EQ(show.GetComponent<platform::ui::RawImage>()->GetTexture(), list.ItemAt(2)->GetTexture());
}

// Items live at the slot of their id. A child without an item leaves its slot empty; a repeated
// id or one past the table is reported naming the list and the child, and that item is left out;
// the empty slots are skipped wherever the list walks or marks its items.
TEST_F(Menus, BadOrRepeatedItemIdsAreReportedAndEmptySlotsAreSkipped) {
  SceneObject& o = Widget("Shop", nullptr);
  SceneObject& content = Widget("Content", &o);
  CMenuItemButton& first = Item(content, "First", 0);
  Widget("Divider", &content);  // no item: slot 1 stays empty
  CMenuItemButton& twin = Item(content, "Twin", 0);
  CMenuItemButton& far = Item(content, "Far", 9);
  CMenuItemButton& last = Item(content, "Last", 3);
  auto list_owner = std::make_unique<CShowcasedScrollview>();
  list_owner->ViewName = "Colours";
  list_owner->Content = content.GetComponent<RectTransform>();
  list_owner->SetInitialItem(1);  // the empty slot
  ScopedLogCapture log;
  auto& list = static_cast<CShowcasedScrollview&>(o.AttachComponent(std::move(list_owner)));
  Frames(1);

  const auto& items = list.GetItems();
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].Get(), &first);
  EXPECT_EQ(items[1].Get(), nullptr);
  EXPECT_EQ(items[2].Get(), nullptr);
  EXPECT_EQ(items[3].Get(), &last);
  const auto diag = log.Sink().Messages(LogChannel::Diagnostics);
  ASSERT_EQ(diag.size(), 2u);
  EXPECT_EQ(diag[0], "Duplicate button Id: 0 , on tab: Colours ('Canvas/Shop/Content/Twin' is left out; "
                     "'Canvas/Shop/Content/First' keeps the id)");
  EXPECT_EQ(diag[1], "CScrollView 'Colours': item 'Canvas/Shop/Content/Far' has Id 9, outside 0..4 (one per child "
                     "of Content); it is left out");

  std::vector<int> selected;
  list.SetOnItemSelectedCallback([&](int item) { selected.push_back(item); });
  twin.GetButton()->Click();  // not subscribed: it has no slot
  far.GetButton()->Click();
  EXPECT_TRUE(selected.empty());
  last.GetButton()->Click();  // from the empty slot 1 to item 3
  EXPECT_EQ(selected, (std::vector<int>{3}));
  EXPECT_TRUE(Marked(list, 3));
  list.SetSelectedItem(2);  // an empty slot: remembered, nothing marked
  EXPECT_EQ(list.GetSelectedItem(), 2);
  first.GetButton()->Click();
  EXPECT_EQ(selected, (std::vector<int>{3, 0}));
}

class Tabs : public Menus {
 protected:
  // Three lists under a container, tab buttons from a stored template with a title and two looks.
  void Build(int lists, bool with_prefab, int initial_tab = 0) {
    root = &Widget("Tabs", nullptr);
    root->SetActive(false);  // created together when shown, as a scene object would be
    row = &Widget("Row", root);
    container = &Widget("Lists", root);
    const char* names[] = {"Colours", "Patterns", "Stars"};
    for (int i = 0; i < lists; ++i) views.push_back(&List(*container, names[i], 3));
    auto view = std::make_unique<CTabbedScrollView>();
    view->TabButtonContainer = row->GetComponent<RectTransform>();
    view->ScrollViewContainer = container->GetComponent<RectTransform>();
    if (with_prefab) {
      SceneObject& t = world.CreateTemplate("Tab");
      t.AddComponent<RectTransform>();
      t.AddComponent<Button>();
      auto part = [&](const char* name) -> SceneObject& {
        SceneObject& p = world.CreateTemplate(name);
        p.SetParent(&t);
        return p;
      };
      SceneObject& title = part("Title");
      title.AddComponent<RectTransform>();
      SceneObject& normal = part("Normal");
      SceneObject& chosen = part("Chosen");
      chosen.SetActive(false);  // the normal look to start with
      auto& tab = t.AddComponent<CTabButton>();
      tab.ButtonText = &title.AddComponent<platform::ui::Text>();
      tab.DefaultImage = &normal;
      tab.SelectedImage = &chosen;
      view->TabButtonPrefab = &t;
    }
    view->SetInitialTab(initial_tab);
    tabs = static_cast<CTabbedScrollView*>(&root->AttachComponent(std::move(view)));
    tabs->SetOnTabSelectedCallback([this](int tab) { tab_calls.push_back(tab); });
    tabs->SetOnTabItemSelectedCallback([this](int tab, int item) { item_calls.push_back({tab, item}); });
  }
  std::vector<bool> Shown() const {
    std::vector<bool> out;
    for (auto* v : views) out.push_back(v->GetSceneObject().ActiveSelf());
    return out;
  }
  SceneObject *root = nullptr, *row = nullptr, *container = nullptr;
  std::vector<CShowcasedScrollview*> views;
  CTabbedScrollView* tabs = nullptr;
  std::vector<int> tab_calls;
  std::vector<std::pair<int, int>> item_calls;
};

TEST_F(Tabs, TabsAreMadeFromTheListsFoundShowingTab0ThenTheInitialTab) {
  Build(3, true, 2);
  ScopedLogCapture log;
  root->SetActive(true);  // creation and enable: tab 0
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
  auto* group = row->GetComponent<platform::ui::HorizontalLayoutGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->Spacing(), 10.0f);
  EXPECT_EQ(group->ChildAlignment(), platform::ui::TextAnchor::MiddleCenter);
  EXPECT_TRUE(group->ChildControlWidth() && group->ChildControlHeight());
  EXPECT_TRUE(group->ChildForceExpandWidth() && group->ChildForceExpandHeight());
  ASSERT_EQ(row->ChildCount(), 3u);
  for (int i = 0; i < 3; ++i) {
    CTabButton* b = tabs->GetTabButton(i);
    EXPECT_EQ(b->GetId(), i);
    EXPECT_EQ(b->ButtonText->GetText(), views[static_cast<size_t>(i)]->ViewName);
  }
  Frames(1);  // before the first frame: the initial tab
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(tabs->GetSelectedTab(), 2);
  EXPECT_TRUE(tabs->GetTabButton(0)->GetButton()->Interactable());
  EXPECT_FALSE(tabs->GetTabButton(2)->GetButton()->Interactable());
  EXPECT_TRUE(tabs->GetTabButton(2)->SelectedImage->ActiveSelf());
  EXPECT_FALSE(tabs->GetTabButton(2)->DefaultImage->ActiveSelf());
  EXPECT_EQ(tab_calls, (std::vector<int>{0, 2}));
  EXPECT_TRUE(log.Sink().Contains("Stars Tab (2) selected."));

  tabs->GetTabButton(1)->GetButton()->Click();
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(tabs->GetTabButton(2)->DefaultImage->ActiveSelf());
  Frames(1);
  views[1]->ItemAt(2)->GetButton()->Click();
  EXPECT_EQ(item_calls, (std::vector<std::pair<int, int>>{{1, 2}}));

  // Showing the view again starts from tab 0.
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(tab_calls.back(), 0);
}

TEST_F(Tabs, ASingleTabShowsItsListAndChangesNothingElse) {
  Build(1, true);
  root->SetActive(true);
  ScopedLogCapture log;
  Frames(1);
  tabs->SelectTab(0);
  EXPECT_EQ(Shown(), (std::vector<bool>{true}));
  EXPECT_TRUE(tabs->GetTabButton(0)->GetButton()->Interactable());
  EXPECT_FALSE(tabs->GetTabButton(0)->SelectedImage->ActiveSelf());
  EXPECT_TRUE(tab_calls.empty());
  EXPECT_TRUE(log.Sink().Messages(LogChannel::System).empty());
}

// Selecting a tab changes the tab buttons; several tabs without a button template are reported
// once, and the tabs still show, without buttons.
TEST_F(Tabs, SeveralTabsWithoutAButtonTemplateAreReportedOnceAndStillShown) {
  Build(2, false);
  ScopedLogCapture log;
  root->SetActive(true);
  Frames(1);
  tabs->SelectTab(1);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true}));
  root->SetActive(false);
  root->SetActive(true);
  tabs->SelectTab(1);
  EXPECT_EQ(tab_calls, (std::vector<int>{0, 0, 1, 0, 1}));
  const auto diag = log.Sink().Messages(LogChannel::Diagnostics);
  ASSERT_EQ(diag.size(), 1u);
  EXPECT_EQ(diag[0], "CTabbedScrollView on 'Canvas/Tabs': TabButtonPrefab is not set but 2 tabs need buttons; the "
                     "tabs have none");
}

TEST_F(Tabs, ATabThatDoesNotExistCannotBeShown) {
  Build(2, true);
  root->SetActive(true);
  Frames(1);
  ScopedLogCapture log;
  tabs->SelectTab(5);
  EXPECT_TRUE(log.Sink().Contains("TABBBé 5"));
  EXPECT_EQ(tabs->GetSelectedTab(), 0);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false}));

  SceneObject& bare = Widget("Bare", nullptr);
  auto& empty = bare.AddComponent<CTabbedScrollView>();  // no lists at all
  EXPECT_TRUE(log.Sink().Contains("TABBBé null0"));
  EXPECT_EQ(empty.TabCount(), 0);
}

// The slide-in widget: hidden one widget width to the right, on every screen the canvas scales to.
class SlideIn : public Menus {
 protected:
  CSlideInButton& Make(platform::ScreenSize screen) {
    platform::Input::SetScreen(screen);
    SceneObject& c = world.CreateObject("Scaled");
    auto& scaler = c.AddComponent<platform::ui::CanvasScaler>();
    scaler.SetMatchMode(platform::ui::ScreenMatchMode::Expand);
    c.AddComponent<platform::ui::Canvas>();
    SceneObject& o = world.CreateObject("Hint", &c);
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchors({1, 0.5f}, {1, 0.5f});
    rt.SetPivot({1, 0.5f});
    rt.SetSizeDelta({300, 100});
    rt.SetAnchoredPosition({0, 0});
    return o.AddComponent<CSlideInButton>();
  }
  float X(CSlideInButton& s) { return s.GetTransform().Position().x; }
};

TEST_F(SlideIn, TheHiddenPlaceIsOneWidgetWidthAwayOnTheScreenWhateverItsScale) {
  struct Case {
    platform::ScreenSize screen;
    float out_distance_px;  // 300 canvas units at the canvas's scale
  };
  for (const Case& c : {Case{{1080, 1920}, 300.0f}, Case{{540, 960}, 150.0f}, Case{{1920, 1080}, 168.75f}}) {
    CSlideInButton& s = Make(c.screen);
    EXPECT_EQ(s.GetSize(), Vec2(300, 100));
    EXPECT_FLOAT_EQ(s.GetInPosition().x, static_cast<float>(c.screen.width)) << "its right edge at the screen's";
    EXPECT_FLOAT_EQ(s.GetOutPosition().x - s.GetInPosition().x, c.out_distance_px) << c.screen.width;
    EXPECT_FLOAT_EQ(s.GetOutPosition().y, s.GetInPosition().y);
    world.DestroyImmediate(s.GetSceneObject().Parent()->Root());
  }
}

TEST_F(SlideIn, SlidesInWithAnElasticSettleAndOutAgainOnlyFromTheRightState) {
  CSlideInButton& s = Make({1080, 1920});
  const float in = s.GetInPosition().x, out = s.GetOutPosition().x;
  Frames(1);
  EXPECT_FLOAT_EQ(X(s), out) << "hidden before the first frame";
  s.SlideOut();  // not shown: nothing
  Frames(3);
  EXPECT_FLOAT_EQ(X(s), out);
  EXPECT_EQ(s.GetButtonState(), EButtonState::Disabled);

  // 1/16 s frames: t grows by 1/8 a step, the first step inside the call.
  s.SlideIn();
  std::vector<float> xs{X(s)};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(s.GetButtonState(), EButtonState::Disabled) << "changes only when the slide completes";
    Frames(1);
    xs.push_back(X(s));
  }
  for (int k = 1; k <= 7; ++k)
    EXPECT_NEAR(xs[static_cast<size_t>(k - 1)],
                out + (in - out) * Easing::ElasticOutSmall(0.125f * static_cast<float>(k)), 1e-3f)
        << k;
  EXPECT_LT(*std::min_element(xs.begin(), xs.end()), in - 30.0f) << "it overshoots";
  EXPECT_FLOAT_EQ(X(s), in);
  EXPECT_EQ(s.GetButtonState(), EButtonState::Enabled);
  s.SlideIn();  // shown already
  Frames(2);
  EXPECT_FLOAT_EQ(X(s), in);

  // Out by the editor's test flag: t grows by 3/16 a frame, easing in.
  s.TestOut = true;
  Frames(2);  // the flag is read in the first, the slide starts there
  EXPECT_FALSE(s.TestOut);
  EXPECT_NEAR(X(s), in + (out - in) * Easing::InCubic(0.375f), 1e-3f);
  Frames(4);
  EXPECT_FLOAT_EQ(X(s), out);
  EXPECT_EQ(s.GetButtonState(), EButtonState::Disabled);
}

}  // namespace
