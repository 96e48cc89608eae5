// Scene files place the star rating, race bar and result list by their registered names, with
// their references.
#include <gtest/gtest.h>

#include "WidgetTest.h"
#include "platform/assets/SceneLoader.h"
#include "platform/ui/RegisterUiTypes.h"
#include "ui/CProgressBar.h"
#include "ui/CRaceResultItem.h"
#include "ui/CRaceResultUI.h"
#include "ui/CStarRatingUI.h"
#include "ui/RegisterResultWidgetTypes.h"

namespace {

// References are paths from a root object's name, such as "Stars/S1", and may point at objects
// that come later in the text, as Bar does with Icons. The field's type decides what a reference
// yields: the object itself for RaceResultItem, its RectTransform for Content. Keys must match the
// C++ field names letter for letter, including "RaceResultCanvasGoup". Icons and Row are inactive
// because they serve only as sources for copies.
constexpr const char* kScene = R"({"objects": [
    {"name": "Stars", "components": [{"type": "CStarRatingUI", "fields": {
       "BackgroundAnimation": {"ref": "Stars/Back"}, "StarAnimations": [{"ref": "Stars/S1"}, {"ref": "Stars/S2"}]}}],
     "children": [{"name": "Back", "components": [{"type": "ClipPlayer"}]},
                  {"name": "S1", "components": [{"type": "ClipPlayer"}]},
                  {"name": "S2", "components": [{"type": "ClipPlayer"}]}]},
    {"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "CProgressBar", "fields": {
       "PlayerIcon": {"ref": "Icons/Player"}, "EnemyIcon": {"ref": "Icons/Enemy"}}}]},
    {"name": "Icons", "active": false, "children": [
      {"name": "Player", "components": [{"type": "RectTransform"}, {"type": "CProgressbarRacer"}]},
      {"name": "Enemy", "components": [{"type": "RectTransform"}, {"type": "CProgressbarRacer"}]}]},
    {"name": "Results", "components": [{"type": "CanvasGroup"}, {"type": "CRaceResultUI", "fields": {
       "RaceResultCanvasGoup": {"ref": "Results"}, "Content": {"ref": "Results/Content"},
       "RaceResultItem": {"ref": "Row"}, "Position": {"ref": "Results/Position"},
       "ToggleOffObjects": [{"ref": "Hud"}]}}],
     "children": [{"name": "Content", "components": [{"type": "RectTransform"}]}, {"name": "Position"}]},
    {"name": "Hud"},
    {"name": "Row", "active": false, "components": [{"type": "RectTransform"}, {"type": "CRaceResultItem", "fields": {
       "PlaceText": {"ref": "Row/Place"}, "NameText": {"ref": "Row/Name"}, "ScoreText": {"ref": "Row/Score"},
       "FlagImage": {"ref": "Row/Flag"}, "PlayerImage": {"ref": "Row/Player"}, "GoldMedal": {"ref": "Row/Gold"},
       "SilverMedal": {"ref": "Row/Silver"}, "BronzeMedal": {"ref": "Row/Bronze"}}}],
     "children": [{"name": "Place", "components": [{"type": "Text"}]}, {"name": "Name", "components": [{"type": "Text"}]},
                  {"name": "Score", "components": [{"type": "Text"}]}, {"name": "Flag", "components": [{"type": "Image"}]},
                  {"name": "Player", "components": [{"type": "Image", "enabled": false}]},
                  {"name": "Gold", "components": [{"type": "Image", "enabled": false}]},
                  {"name": "Silver", "components": [{"type": "Image", "enabled": false}]},
                  {"name": "Bronze", "components": [{"type": "Image", "enabled": false}]}]}
  ]})";

// Loads the three widgets from text and then uses each one, so a reference that did not resolve
// shows up as a wrong name, a missing racer or an unfilled row.
TEST_F(WidgetTest, ResultWidgetsLoadFromASceneWithTheirReferences) {
  // Both registrations come before loading, since the scene names its components by these
  // registered type names.
  platform::ui::RegisterUiTypes();
  RegisterResultWidgetTypes();
  // The build list's function captures the loader by reference, so the loader must outlive the
  // LoadScene and Step calls below.
  platform::SceneLoader loader(".");
  // Loaded as the world loads a scene of its build list: the whole scene exists before any hook.
  world.SetBuildList({{"Results", [&](platform::World& w) { loader.LoadSceneText(w, "scenes/Results.json", kScene); }}});
  world.LoadScene(0);
  world.Step();

  auto* stars = world.FindObjectOfType<CStarRatingUI>();
  ASSERT_NE(stars, nullptr);
  EXPECT_EQ(stars->BackgroundAnimation->GetSceneObject().GetName(), "Back");
  ASSERT_EQ(stars->StarAnimations.size(), 2u);
  // Checking the second entry shows that the array keeps the order of the file.
  EXPECT_EQ(stars->StarAnimations[1]->GetSceneObject().GetName(), "S2");

  auto* bar = world.FindObjectOfType<CProgressBar>();
  bar->SetRacerPositions(std::vector<float>{0.0f, 1.0f});
  ASSERT_EQ(bar->RacerCount(), 2u);
  // A racer at index 1 means that EnemyIcon resolved to the template carrying CProgressbarRacer.
  EXPECT_NE(bar->Racer(1), nullptr);

  auto* results = world.FindObjectOfType<CRaceResultUI>();
  // Nothing has been shown yet. The Results object is active in the scene, so loading alone
  // enables the widget and hides Hud, and Find does not return an inactive object.
  EXPECT_FALSE(world.Find("Hud")) << "hidden while the list is enabled";
  // The scene places no CObjectPoolingSystem, yet one row is expected. Place 1 must light the gold
  // medal, and the last value the player marker, both of which are disabled in the scene text.
  results->ShowRaceResultUI({{1, "Ann", nullptr, 5, true}});
  ASSERT_EQ(results->Rows().size(), 1u);
  const CRaceResultItem& row = *results->Rows()[0]->GetComponent<CRaceResultItem>();
  EXPECT_EQ(row.NameText->GetText(), "Ann");
  EXPECT_TRUE(row.GoldMedal->IsEnabled());
  EXPECT_TRUE(row.PlayerImage->IsEnabled());
  EXPECT_NE(&row.NameText->GetSceneObject(), world.Find("Row/Name")) << "the row's own label";
}

}  // namespace
