// The menus as scene files place them: a tabbed shop of showcased lists with a tab template, and a
// slide-in hint whose button slides it out by an authored call. The scene is the one that
// docs/menus.md shows.
#include <gtest/gtest.h>

#include "../widgets/WidgetTest.h"
#include "platform/assets/SceneLoader.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RegisterUiTypes.h"
#include "ui/CSlideInButton.h"
#include "ui/CTabbedScrollView.h"
#include "ui/RegisterMenuTypes.h"

namespace {

constexpr const char* kScene = R"({"version": 1, "objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}], "children": [
    {"name": "Shop", "components": [
       {"type": "RectTransform", "fields": {"AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0]}},
       {"type": "CTabbedScrollView", "fields": {
          "TabButtonPrefab": {"ref": "Canvas/Shop/Templates/Tab"},
          "TabButtonContainer": {"ref": "Canvas/Shop/TabRow"},
          "ScrollViewContainer": {"ref": "Canvas/Shop/Lists"}}}],
     "children": [
       {"name": "Showcase", "components": [
          {"type": "RectTransform", "fields": {"SizeDelta": [400, 400], "AnchoredPosition": [0, 500]}},
          {"type": "RawImage"}]},
       {"name": "TabRow", "components": [
          {"type": "RectTransform", "fields": {"SizeDelta": [700, 100], "AnchoredPosition": [0, 200]}}]},
       {"name": "Lists", "components": [
          {"type": "RectTransform", "fields": {"SizeDelta": [900, 600], "AnchoredPosition": [0, -250]}}],
        "children": [
          {"name": "Hats", "components": [
             {"type": "RectTransform", "fields": {"AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0]}},
             {"type": "RectMask"},
             {"type": "ScrollRect", "fields": {"Content": {"ref": "Canvas/Shop/Lists/Hats/Content"}}},
             {"type": "CShowcasedScrollview", "fields": {"ViewName": "Hats",
                "Content": {"ref": "Canvas/Shop/Lists/Hats/Content"},
                "ShowcaseImage": {"ref": "Canvas/Shop/Showcase"}}}],
           "children": [
             {"name": "Content", "components": [
                {"type": "RectTransform", "fields": {"AnchorMin": [0, 1], "AnchorMax": [1, 1], "Pivot": [0.5, 1],
                                                     "SizeDelta": [0, 0]}},
                {"type": "GridLayoutGroup", "fields": {"CellSize": [280, 280], "Spacing": [20, 20],
                                                       "Constraint": 1, "ConstraintCount": 3}}],
              "children": [
                {"name": "Cap", "components": [
                   {"type": "RectTransform"}, {"type": "Image", "fields": {"Sprite": "RoundedRect", "Type": 1}},
                   {"type": "Button"},
                   {"type": "CMenuItemButton", "fields": {
                      "ItemImage": {"ref": "Canvas/Shop/Lists/Hats/Content/Cap/Picture"},
                      "SelectedImage": {"ref": "Canvas/Shop/Lists/Hats/Content/Cap/Selected"}}}],
                 "children": [
                   {"name": "Picture", "components": [{"type": "RectTransform"}, {"type": "RawImage", "fields": {"Texture": "Circle"}}]},
                   {"name": "Selected", "active": false, "components": [{"type": "RectTransform"},
                      {"type": "Image", "fields": {"Sprite": "RoundedRectOutline", "Type": 1}}]}]},
                {"name": "Crown", "components": [
                   {"type": "RectTransform"}, {"type": "Image", "fields": {"Sprite": "RoundedRect", "Type": 1}},
                   {"type": "Button"},
                   {"type": "CMenuItemButton", "fields": {
                      "ItemImage": {"ref": "Canvas/Shop/Lists/Hats/Content/Crown/Picture"},
                      "SelectedImage": {"ref": "Canvas/Shop/Lists/Hats/Content/Crown/Selected"}}}],
                 "children": [
                   {"name": "Picture", "components": [{"type": "RectTransform"}, {"type": "RawImage", "fields": {"Texture": "Checkmark"}}]},
                   {"name": "Selected", "active": false, "components": [{"type": "RectTransform"},
                      {"type": "Image", "fields": {"Sprite": "RoundedRectOutline", "Type": 1}}]}]}]}]},
          {"name": "Shoes", "components": [
             {"type": "RectTransform", "fields": {"AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0]}},
             {"type": "CShowcasedScrollview", "fields": {"ViewName": "Shoes",
                "Content": {"ref": "Canvas/Shop/Lists/Shoes/Content"},
                "ShowcaseImage": {"ref": "Canvas/Shop/Showcase"}}}],
           "children": [{"name": "Content", "components": [{"type": "RectTransform"}]}]}]},
       {"name": "Templates", "active": false, "children": [
          {"name": "Tab", "components": [
             {"type": "RectTransform", "fields": {"SizeDelta": [300, 100]}}, {"type": "Button"},
             {"type": "CTabButton", "fields": {"ButtonText": {"ref": "Canvas/Shop/Templates/Tab/Title"},
                "DefaultImage": {"ref": "Canvas/Shop/Templates/Tab/Normal"},
                "SelectedImage": {"ref": "Canvas/Shop/Templates/Tab/Chosen"}}}],
           "children": [
             {"name": "Normal", "components": [{"type": "RectTransform", "fields": {"AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0]}},
                {"type": "Image", "fields": {"Sprite": "RoundedRect", "Type": 1, "Color": "#FFFFFF40", "RaycastTarget": true}}]},
             {"name": "Chosen", "active": false, "components": [{"type": "RectTransform", "fields": {"AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0]}},
                {"type": "Image", "fields": {"Sprite": "RoundedRect", "Type": 1, "Color": "#FFC83D", "RaycastTarget": true}}]},
             {"name": "Title", "components": [{"type": "RectTransform", "fields": {"AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0]}},
                {"type": "Text", "fields": {"FontSize": 48, "FontStyle": 1}}]}]}]}]},
    {"name": "Hint", "components": [
       {"type": "RectTransform", "fields": {"AnchorMin": [1, 1], "AnchorMax": [1, 1], "Pivot": [1, 0.5],
                                            "SizeDelta": [400, 120], "AnchoredPosition": [0, -300]}},
       {"type": "Image", "fields": {"Sprite": "RoundedRect", "Type": 1, "Color": "#FF9F1C", "RaycastTarget": true}},
       {"type": "Button", "fields": {"OnClick": [{"Target": {"ref": "Canvas/Hint"}, "Component": "CSlideInButton",
                                                 "Method": "SlideOut"}]}},
       {"type": "CSlideInButton"}]}]}]})";

TEST_F(WidgetTest, AShopOfTabsAndASlideInHintLoadFromASceneFile) {
  platform::ui::RegisterUiTypes();
  RegisterMenuTypes();
  platform::SceneLoader loader(".");
  world.SetBuildList({{"Shop", [&](platform::World& w) { loader.LoadSceneText(w, "scenes/Shop.json", kScene); }}});
  world.LoadScene(0);
  Frames(2);

  auto* tabs = world.FindObjectOfType<CTabbedScrollView>();
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->TabCount(), 2);
  EXPECT_NE(world.Find("Canvas/Shop/TabRow/Hats"), nullptr) << "a tab button per list, named as its list";
  ASSERT_NE(world.Find("Canvas/Shop/TabRow/Shoes"), nullptr);
  EXPECT_TRUE(world.Find("Canvas/Shop/Lists/Hats"));
  EXPECT_FALSE(world.Find("Canvas/Shop/Lists/Shoes")) << "one list shown at a time";

  world.Find("Canvas/Shop/Lists/Hats/Content/Crown")->GetComponent<platform::ui::Button>()->Click();
  auto* showcase = world.Find("Canvas/Shop/Showcase")->GetComponent<platform::ui::RawImage>();
  EXPECT_EQ(showcase->GetTexture()->Name(), "Checkmark");
  EXPECT_TRUE(world.Find("Canvas/Shop/Lists/Hats/Content/Crown/Selected"));
  EXPECT_FALSE(world.Find("Canvas/Shop/Lists/Hats/Content/Cap/Selected"));

  world.Find("Canvas/Shop/TabRow/Shoes")->GetComponent<platform::ui::Button>()->Click();
  EXPECT_TRUE(world.Find("Canvas/Shop/Lists/Shoes"));
  EXPECT_EQ(tabs->GetSelectedTab(), 1);

  auto* hint = world.FindObjectOfType<CSlideInButton>();
  ASSERT_NE(hint, nullptr);
  EXPECT_FLOAT_EQ(hint->GetTransform().Position().x, 1080 + 400) << "hidden one width to the right";
  ASSERT_TRUE(platform::TypeRegistry::Call(*hint, "SlideIn"));
  Frames(10);
  EXPECT_FLOAT_EQ(hint->GetTransform().Position().x, 1080);
  hint->GetSceneObject().GetComponent<platform::ui::Button>()->Click();  // its authored call slides it out
  Frames(8);
  EXPECT_EQ(hint->GetButtonState(), EButtonState::Disabled);
  EXPECT_FLOAT_EQ(hint->GetTransform().Position().x, 1080 + 400);
}

}  // namespace
