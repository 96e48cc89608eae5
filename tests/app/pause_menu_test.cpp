// Escape on the desktop: the pause panel in play (time and the level stop, Resume, Restart and
// Quit), the quit question on the menu, and nothing elsewhere.
#include <gtest/gtest.h>

#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "tests/app/AppTestWorld.h"
#include "ui/CPauseMenu.h"

namespace apptest {
namespace {

class PauseMenu : public ::testing::Test {
 protected:
  PauseMenu() : w({{{{"Level01"}}}}) {
    w.Step(3);
    platform::World& world = w.World();
    platform::SceneObject& root = world.CreateObject("Pause");
    pause_panel = &world.CreateObject("PausePanel", &root);
    quit_panel = &world.CreateObject("QuitPanel", &root);
    root.SetActive(false);
    menu = &root.AddComponent<CPauseMenu>();
    menu->PausePanel = pause_panel;
    menu->QuitPanel = quit_panel;
    root.SetActive(true);
  }
  ~PauseMenu() override { platform::Time::SetTimeScale(1.0f); }
  void Escape() {
    platform::Input::QueueKeyDown(platform::Key::Escape);
    w.Step();
    platform::Input::QueueKeyUp(platform::Key::Escape);
    w.Step();
  }

  AppWorld w;
  platform::SceneObject* pause_panel = nullptr;
  platform::SceneObject* quit_panel = nullptr;
  CPauseMenu* menu = nullptr;
};

TEST_F(PauseMenu, EscapeInPlayStopsTheLevelUnderThePanelAndResumeGoesOn) {
  EXPECT_FALSE(pause_panel->ActiveSelf());
  w.App().StartPlay();
  w.Step(3);
  ASSERT_EQ(w.App().AppState, EAppState::WaitLevelFinish);
  Escape();
  EXPECT_TRUE(menu->IsPaused());
  EXPECT_TRUE(pause_panel->ActiveSelf());
  EXPECT_EQ(platform::Time::TimeScale(), 0.0f);
  const int runs = w.Processor("Level01").runs;
  const int downs = w.Processor("Level01").down_starts;
  platform::Input::QueuePress({540, 960});
  w.Step(5);
  EXPECT_EQ(w.Processor("Level01").runs, runs) << "no rules run while paused";
  EXPECT_EQ(w.Processor("Level01").down_starts, downs) << "and the pointer is not the level's";
  platform::Input::QueueRelease();
  w.Step();

  menu->OnResumeClicked();
  EXPECT_FALSE(pause_panel->ActiveSelf());
  EXPECT_EQ(platform::Time::TimeScale(), 1.0f);
  w.Step(2);
  EXPECT_GT(w.Processor("Level01").runs, runs);

  // Escape again pauses; a second Escape resumes.
  Escape();
  EXPECT_TRUE(menu->IsPaused());
  Escape();
  EXPECT_FALSE(menu->IsPaused());
  EXPECT_EQ(platform::Time::TimeScale(), 1.0f);
}

TEST_F(PauseMenu, QuitAndRestartLeaveThePauseBehind) {
  w.App().StartPlay();
  w.Step(3);
  Escape();
  ASSERT_TRUE(menu->IsPaused());
  menu->OnQuitLevelClicked();
  EXPECT_FALSE(menu->IsPaused());
  EXPECT_FALSE(pause_panel->ActiveSelf());
  EXPECT_EQ(platform::Time::TimeScale(), 1.0f);
  w.Step();
  EXPECT_EQ(w.App().AppState, EAppState::MainMenu);
  EXPECT_EQ(w.GM().GameManagerState, EGameManagerState::Ended);
  EXPECT_FALSE(w.World().QuitRequested());

  w.App().StartPlay();
  w.Step(3);
  ASSERT_EQ(w.App().AppState, EAppState::WaitLevelFinish);
  Escape();
  ASSERT_TRUE(menu->IsPaused());
  menu->OnRestartClicked();
  EXPECT_FALSE(menu->IsPaused());
  EXPECT_EQ(platform::Time::TimeScale(), 1.0f);
  EXPECT_EQ(w.App().AppState, EAppState::RestartEnter);
}

TEST_F(PauseMenu, EscapeOnTheMenuAsksBeforeQuitting) {
  ASSERT_EQ(w.App().AppState, EAppState::MainMenu);
  Escape();
  EXPECT_TRUE(quit_panel->ActiveSelf());
  EXPECT_FALSE(menu->IsPaused());
  menu->OnStayClicked();
  EXPECT_FALSE(quit_panel->ActiveSelf());
  EXPECT_FALSE(w.World().QuitRequested());
  Escape();
  Escape();
  EXPECT_FALSE(quit_panel->ActiveSelf()) << "a second Escape takes the question back";
  Escape();
  menu->OnQuitGameClicked();
  EXPECT_TRUE(w.World().QuitRequested());
}

}  // namespace
}  // namespace apptest
