// The screen fader: a tap's step waits under the rising cover and runs once, the new screen is
// revealed on the unscaled clock, a result only dims the course, and the restart in place fades
// out of its card.
#include <gtest/gtest.h>

#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "tests/app/AppTestWorld.h"
#include "ui/CScreenFader.h"

namespace apptest {
namespace {

class ScreenFader : public ::testing::Test {
 protected:
  explicit ScreenFader(std::vector<GameScenePlan> scenes = {{{{"Level01", false}}}}) : w(std::move(scenes)) {
    w.Step(3);
    platform::World& world = w.World();
    platform::SceneObject& root = world.CreateObject("Fader");
    cover = &world.CreateObject("Cover", &root);
    image = &cover->AddComponent<platform::ui::Image>();
    root.SetActive(false);
    fader = &root.AddComponent<CScreenFader>();
    fader->Cover = cover;
    root.SetActive(true);
    w.Step();
  }
  ~ScreenFader() override { platform::Time::SetTimeScale(1.0f); }
  int Starts() {
    int n = 0;
    for (const auto& e : w.Events()) n += e.event == "LevelStarted" || e.event == "LevelRestarted" ? 1 : 0;
    return n;
  }

  AppWorld w;
  platform::SceneObject* cover = nullptr;
  platform::ui::Image* image = nullptr;
  CScreenFader* fader = nullptr;
};

TEST_F(ScreenFader, ATapWaitsUnderTheRisingCoverRunsOnceAndThePlayScreenIsRevealed) {
  ASSERT_EQ(w.App().AppState, EAppState::MainMenu);
  EXPECT_FALSE(cover->ActiveSelf()) << "no cover while nothing changes";
  w.App().StartPlay();
  EXPECT_EQ(w.App().AppState, EAppState::MainMenu) << "the menu stays until it is covered";
  EXPECT_TRUE(cover->ActiveSelf()) << "the cover catches taps from the first frame";
  w.App().StartPlay();  // a double tap
  w.Step();
  EXPECT_EQ(w.App().AppState, EAppState::MainMenu);
  EXPECT_GT(image->Color().a, 0.0f);
  EXPECT_LT(image->Color().a, 1.0f) << "rising, not cut";
  w.Step();  // 0.125 s: past the fade-out
  EXPECT_EQ(w.App().AppState, EAppState::StartLevel);
  EXPECT_FLOAT_EQ(image->Color().a, 1.0f) << "the new screen starts fully covered";
  w.Step(3);
  EXPECT_EQ(Starts(), 1) << "the double tap started the level once";
  EXPECT_EQ(w.Processor("Level01").starts, 1);

  // A pause does not hold the reveal: it runs on the unscaled clock.
  platform::Time::SetTimeScale(0.0f);
  w.Step(3);
  EXPECT_FALSE(cover->ActiveSelf()) << "clear within 0.15 s, alpha " << image->Color().a;
}

TEST_F(ScreenFader, AResultDimsTheCourseAndARestartInPlaceFadesThroughItsCard) {
  w.App().StartPlay();
  w.StepUntil(EAppState::WaitLevelFinish);
  w.Step(4);
  ASSERT_FALSE(cover->ActiveSelf());
  w.Processor("Level01").result = EEndGameState::Fail;
  w.StepUntil(EAppState::Wait);
  EXPECT_TRUE(cover->ActiveSelf());
  EXPECT_LE(image->Color().a, fader->ResultCoverAlpha) << "the fail card comes over a dimmed course, not black";
  EXPECT_GT(image->Color().a, 0.0f);
  w.Step(4);
  ASSERT_FALSE(cover->ActiveSelf());

  const int shows = w.LevelObject("Level01").shows;
  w.App().OnRestartClicked();
  EXPECT_EQ(w.App().AppState, EAppState::Wait);
  w.StepUntil(EAppState::RestartEnter, 4);
  EXPECT_EQ(w.App().AppState, EAppState::RestartEnter);
  w.StepUntil(EAppState::RestartExit, 20);
  // The card's last frames: the cover rises before the level is shown again, once.
  EXPECT_EQ(w.LevelObject("Level01").shows, shows);
  w.StepUntil(EAppState::WaitLevelFinish, 10);
  EXPECT_EQ(w.App().AppState, EAppState::WaitLevelFinish);
  EXPECT_EQ(w.LevelObject("Level01").shows, shows + 2) << "shown by the restart and by the start, no more";
  EXPECT_EQ(Starts(), 2);
  EXPECT_TRUE(cover->ActiveSelf()) << "the level comes out from under the cover";
}

// Through the real pointer: a tap while the cover shows reaches no button under it.
TEST_F(ScreenFader, ATapDuringAFadeLandsNowhere) {
  using namespace platform::ui;
  platform::Input::SetScreen({1080, 1920});
  UiSystem ui;
  platform::World& world = w.World();
  world.AddSystem(ui);
  // The fader on a canvas above a screen with a button in the middle.
  platform::SceneObject& fader_root = fader->GetSceneObject();
  fader_root.AddComponent<Canvas>().SetSortingOrder(60);
  RectTransform& cover_rect = cover->AddComponent<RectTransform>();
  cover_rect.SetAnchorMin({0, 0});
  cover_rect.SetAnchorMax({1, 1});
  cover_rect.SetSizeDelta({0, 0});
  platform::SceneObject& screen = world.CreateObject("Screen");
  screen.AddComponent<Canvas>();
  platform::SceneObject& button_object = world.CreateObject("Button", &screen);
  button_object.AddComponent<RectTransform>().SetSizeDelta({400, 200});
  button_object.AddComponent<Image>();
  Button& button = button_object.AddComponent<Button>();
  const auto tap = [&] {
    platform::Input::QueuePress(glm::vec2{540, 960});
    platform::Input::QueueRelease(glm::vec2{540, 960});
    w.Step();
  };
  tap();
  ASSERT_EQ(button.ClickCount(), 1) << "the button takes taps while nothing fades";

  w.App().StartPlay();
  tap();  // while the cover rises
  EXPECT_EQ(button.ClickCount(), 1);
  w.StepUntil(EAppState::StartLevel, 4);
  tap();  // while the new screen is revealed
  EXPECT_EQ(button.ClickCount(), 1);
  w.Step(3);
  ASSERT_FALSE(cover->ActiveSelf());
  tap();
  EXPECT_EQ(button.ClickCount(), 2) << "once clear, taps land again";
  world.RemoveSystem(ui);
}

}  // namespace
}  // namespace apptest
