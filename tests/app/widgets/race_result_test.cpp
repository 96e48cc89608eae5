// The result list: rows from the pool filled with place, flag, name, score, medal and player marker,
// unfolding one after another while the list fades in; hiding clears it; the widget hides other
// objects while it is enabled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetTest.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Text.h"
#include "ui/CRaceResultItem.h"
#include "ui/CRaceResultUI.h"
#include "ui/anim/CUIAnimatedFadeIn.h"
#include "util/CObjectPoolingSystem.h"
#include "util/CSourceObjectInfo.h"

namespace {

using platform::SceneObject;
using platform::ui::Image;
using platform::ui::RectTransform;
using platform::ui::Text;

// Builds a pool, a row template and a result widget that starts switched off, so each test decides
// when the list first appears. HUD and Menu stand for the objects the widget hides.
class RaceResult : public WidgetTest {
 protected:
  RaceResult() {
    row_template = &Row();
    SceneObject& pool_object = world.CreateObject("Pool");
    // The pool's object stays inactive while its component is added and its source list filled.
    // Activating it last means the pool starts with the template and its count of 4 already in
    // place.
    pool_object.SetActive(false);
    pool = &pool_object.AddComponent<CObjectPoolingSystem>();
    CSourceObjectInfo info;
    info.SourceObject = row_template;
    info.PoolCount = 4;
    pool->SourceObjectInfo.push_back(info);
    pool_object.SetActive(true);

    hud = &world.CreateObject("HUD");
    menu = &world.CreateObject("Menu");
    widget_object = &world.CreateObject("RaceResult");
    // Inactive for the same reason: the widget must not be enabled before its references and
    // ToggleOffObjects are set.
    widget_object->SetActive(false);
    widget_object->AddComponent<RectTransform>();
    group = &widget_object->AddComponent<platform::ui::CanvasGroup>();
    SceneObject& content = world.CreateObject("Content", widget_object);
    position = &world.CreateObject("Position", widget_object);
    list = &widget_object->AddComponent<CRaceResultUI>();
    list->RaceResultCanvasGoup = group;
    list->Content = &content.AddComponent<RectTransform>();
    list->RaceResultItem = row_template;
    list->Position = position;
    // The null in the middle checks that an empty entry is skipped and does not stop the walk,
    // since Menu after it must still be hidden.
    list->ToggleOffObjects = {hud, nullptr, menu};
    flag = platform::ui::Sprite::FromPixels("Flag", 1, 1, {255, 0, 0, 255});
  }

  // A row template (a hidden scene object) whose medals and player marker start switched off.
  SceneObject& Row() {
    SceneObject& row = world.CreateObject("Row");
    row.SetActive(false);
    row.AddComponent<RectTransform>().SetSizeDelta({600, 80});
    auto& item = row.AddComponent<CRaceResultItem>();
    auto text = [&](const char* name) { return &world.CreateObject(name, &row).AddComponent<Text>(); };
    auto image = [&](const char* name, bool on) {
      Image& i = world.CreateObject(name, &row).AddComponent<Image>();
      i.SetEnabled(on);
      return &i;
    };
    // These point at the template's own children. A copied row has to point at its own copies
    // instead, or all rows would write to the same labels.
    item.PlaceText = text("Place");
    item.FlagImage = image("Flag", true);
    item.NameText = text("Name");
    item.ScoreText = text("Score");
    item.PlayerImage = image("Player", false);
    item.GoldMedal = image("Gold", false);
    item.SilverMedal = image("Silver", false);
    item.BronzeMedal = image("Bronze", false);
    return row;
  }
  // Four racers cover each case: places 1 to 3 earn one medal each, and place 4 none. The player
  // is second, so marker and gold medal cannot be confused, and the third has no flag.
  std::vector<CRacerResult> Results() const {
    return {{1, "Ann", flag, 120, false}, {2, "You", flag, 90, true}, {3, "Bo", nullptr, 70, false},
            {4, "Cy", flag, 10, false}};
  }
  // Looks the row up in the current list, so it is valid only while the list is shown and i is
  // below Rows().size().
  CRaceResultItem& Item(size_t i) const { return *list->Rows()[i]->GetComponent<CRaceResultItem>(); }

  SceneObject* row_template = nullptr;
  CObjectPoolingSystem* pool = nullptr;
  SceneObject* hud = nullptr;
  SceneObject* menu = nullptr;
  SceneObject* widget_object = nullptr;
  SceneObject* position = nullptr;
  platform::ui::CanvasGroup* group = nullptr;
  CRaceResultUI* list = nullptr;
  std::shared_ptr<platform::ui::Sprite> flag;
};

TEST_F(RaceResult, ShowingFillsOneRowPerRacerInOrderUnderTheContent) {
  list->ShowRaceResultUI(Results());
  EXPECT_TRUE(widget_object->ActiveSelf());
  EXPECT_FALSE(position->ActiveSelf());
  EXPECT_FALSE(hud->ActiveSelf());
  EXPECT_FALSE(menu->ActiveSelf());
  ASSERT_EQ(list->Rows().size(), 4u);

  struct Want {
    const char* place;
    const char* name;
    const char* score;
    bool gold, silver, bronze, player;
  };
  const std::vector<Want> want = {{"1", "Ann", "120", true, false, false, false},
                                  {"2", "You", "90", false, true, false, true},
                                  {"3", "Bo", "70", false, false, true, false},
                                  {"4", "Cy", "10", false, false, false, false}};
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    SceneObject& row = *list->Rows()[i];
    EXPECT_TRUE(row.ActiveSelf());
    EXPECT_EQ(row.Parent(), &list->Content->GetSceneObject());
    // The template carries no CUIAnimatedFadeIn, so showing the list must have added it to the
    // row.
    EXPECT_NE(row.GetComponent<CUIAnimatedFadeIn>(), nullptr);
    const CRaceResultItem& item = Item(i);
    EXPECT_EQ(item.PlaceText->GetText(), want[i].place);
    EXPECT_EQ(item.NameText->GetText(), want[i].name);
    EXPECT_EQ(item.ScoreText->GetText(), want[i].score);
    EXPECT_EQ(item.GoldMedal->IsEnabled(), want[i].gold);
    EXPECT_EQ(item.SilverMedal->IsEnabled(), want[i].silver);
    EXPECT_EQ(item.BronzeMedal->IsEnabled(), want[i].bronze);
    EXPECT_EQ(item.PlayerImage->IsEnabled(), want[i].player);
  }
  EXPECT_EQ(Item(0).FlagImage->GetSprite(), flag);
  // A result without a flag must leave the image with no sprite, while the other rows share the
  // one from the fixture.
  EXPECT_EQ(Item(2).FlagImage->GetSprite(), nullptr);
}

TEST_F(RaceResult, TheListFadesInOverAboutAFifthOfASecond) {
  world.Step();
  list->ShowRaceResultUI(Results());
  EXPECT_EQ(group->Alpha(), 0.0f);
  std::vector<float> alphas;
  for (int i = 0; i < 4; ++i) {
    world.Step();
    alphas.push_back(group->Alpha());
  }
  // With frames of 1/16 s the third step is 0.1875 s after the call, and the list is fully opaque
  // there. The fourth value shows that it then stays at 1. Exact comparison works because these
  // values are exact in binary.
  EXPECT_EQ(alphas, (std::vector<float>{0.25f, 0.5f, 1.0f, 1.0f}));
}

TEST_F(RaceResult, ShowingTwiceLeavesOnlyTheNewRows) {
  list->ShowRaceResultUI(Results());
  world.Step();
  // The pointers are copied out first because the second call replaces what Rows() holds.
  std::vector<SceneObject*> old_rows;
  for (const auto& r : list->Rows()) old_rows.push_back(r.Get());
  list->ShowRaceResultUI(Results());
  EXPECT_EQ(list->Rows().size(), 4u);
  int active_rows = 0;
  // Counts active children instead of all of them, so it does not matter whether the switched-off
  // old rows still hang under Content. No step is taken before the old pointers are read.
  for (SceneObject* c : list->Content->GetSceneObject().Children()) active_rows += c->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(active_rows, 4);
  for (SceneObject* o : old_rows) EXPECT_FALSE(o->ActiveSelf());
  EXPECT_EQ(group->Alpha(), 0.0f) << "the fade starts over";
  Frames(3);
  EXPECT_EQ(group->Alpha(), 1.0f);
}

TEST_F(RaceResult, HidingClearsTheListAndBringsBackWhatTheWidgetHid) {
  list->ShowRaceResultUI(Results());
  // Four frames let the fade reach 1, so the alpha of 0 checked after hiding is a real reset.
  Frames(4);
  std::vector<SceneObject*> rows;
  for (const auto& r : list->Rows()) rows.push_back(r.Get());
  // Showing the list already switched Position off. Turning it on again here proves that hiding
  // switches it off by itself.
  position->SetActive(true);
  list->HideRaceResultUI();
  EXPECT_TRUE(list->Rows().empty());
  for (SceneObject* r : rows) {
    EXPECT_EQ(r->Parent(), nullptr);
    EXPECT_FALSE(r->ActiveSelf());
  }
  EXPECT_EQ(list->Content->GetSceneObject().ChildCount(), 0u);
  EXPECT_EQ(group->Alpha(), 0.0f);
  EXPECT_FALSE(widget_object->ActiveSelf());
  EXPECT_FALSE(position->ActiveSelf());
  // Hidden, the widget is disabled: the objects it hid are shown again.
  EXPECT_TRUE(hud->ActiveSelf());
  EXPECT_TRUE(menu->ActiveSelf());
  // The pool's count is read only after a further frame. All four rows handed out must be in it by
  // then.
  world.Step();
  EXPECT_EQ(pool->DestroyedCount(), 4u);
}

TEST_F(RaceResult, DisablingTheWidgetHidesTheListAndShowsTheOthers) {
  list->ShowRaceResultUI(Results());
  world.Step();
  // Only the component is disabled and HideRaceResultUI is not called, yet the list empties and
  // the whole object goes inactive, as it does when hidden directly.
  list->SetEnabled(false);
  EXPECT_TRUE(list->Rows().empty());
  EXPECT_FALSE(widget_object->ActiveSelf());
  EXPECT_TRUE(hud->ActiveSelf());
  // The object is still inactive at this point. ShowRaceResultUI activates it, and the HUD is
  // checked only after that.
  list->SetEnabled(true);
  list->ShowRaceResultUI(Results());
  EXPECT_FALSE(hud->ActiveSelf());
  EXPECT_EQ(list->Rows().size(), 4u);
}

TEST_F(RaceResult, RowsFromThePoolUnfoldAgainWithoutPilingUpAnimations) {
  for (int round = 0; round < 3; ++round) {
    list->ShowRaceResultUI(Results());
    Frames(2);
    list->HideRaceResultUI();
    // Hiding switched the widget's object off. It is turned on again so that the next round shows
    // the list on an object that is already active.
    widget_object->SetActive(true);
  }
  // Reused rows keep one unfolding component each.
  size_t rows = 0;
  // Looks through the whole world, not Rows(), because the list is empty after the last hide and
  // the rows to inspect are inactive.
  world.ForEachObject([&](SceneObject& o) {
    std::vector<CUIAnimatedFadeIn*> found;
    o.GetComponents(found);
    EXPECT_LE(found.size(), 1u) << o.GetName();
    rows += found.empty() ? 0 : 1;
  });
  // Guards the check above: without at least four rows found, "at most one each" would pass with
  // nothing examined.
  EXPECT_GE(rows, 4u);
}

}  // namespace
