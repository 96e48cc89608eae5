// The application state machine driven through a real world: menu, play, result, next, restart
// with and without a scene reload, skip, the multiplied-coin button and the debug level keys.
#include <gtest/gtest.h>

#include "foundation/CDebugKeys.h"
#include "tests/app/AppTestWorld.h"

namespace apptest {
namespace {

// Drives the application's state machine frame by frame and checks the states it reaches, the
// analytics events it sends and what it saves. A play runs from MainMenu over StartLevel to
// WaitLevelFinish; a decided result leads over ResultDisplay to Wait, where a next or restart
// click is expected. The tests steer it by setting the result on the current level's test
// processor and by calling the button handlers directly. Some changes take effect inside a handler
// and others need a frame, so the number of steps between two checks matters.
std::vector<std::string> EventNames(const AppWorld& w) {
  std::vector<std::string> out;
  for (const auto& e : w.Events()) out.push_back(e.event);
  return out;
}

// From the menu: play, let the processor decide `result`, and run until the result screen waits.
void PlayTo(AppWorld& w, const std::string& level, EEndGameState result) {
  // A failed ASSERT leaves this helper but not the test that called it, so the caller still runs
  // its own checks after the failure is recorded.
  ASSERT_EQ(w.App().AppState, EAppState::MainMenu);
  w.App().StartPlay();
  w.Step();
  ASSERT_EQ(w.App().AppState, EAppState::WaitLevelFinish);
  // Set once the level is running; until the processor has a result, the application stays in
  // WaitLevelFinish.
  w.Processor(level).result = result;
  ASSERT_LT(w.StepUntil(EAppState::Wait), 400);
}

TEST(AppFlow, FirstLaunchShowsTheMenuAndPlayReportsTheStart) {
  // The two figures after the level list are the start index 0 and 50 coins. The report below
  // turns the index into level number 1 and carries the 50 as its score.
  AppWorld w({{{{"Level01"}}, 0, 50}});
  w.Step(3);
  EXPECT_EQ(w.App().AppState, EAppState::MainMenu);
  EXPECT_TRUE(w.UserData().GetIsFirstTimeLaunch());
  EXPECT_EQ(w.UserData().GetTotalCoins(), 50);
  EXPECT_FALSE(w.World().FindWithTag("Level"));  // no level shows on the menu

  w.App().StartPlay();
  EXPECT_EQ(w.App().AppState, EAppState::StartLevel);
  w.Step();
  EXPECT_EQ(w.App().AppState, EAppState::WaitLevelFinish);
  EXPECT_EQ(w.Processor("Level01").starts, 1);
  EXPECT_TRUE(w.World().FindWithTag("Level"));
  ASSERT_EQ(EventNames(w), std::vector<std::string>{"LevelStarted"});
  EXPECT_EQ(LevelAndScore(w.Events()[0]), std::make_pair(1LL, 50LL));
  EXPECT_TRUE(w.Log().Contains("CAnalyticsManager OnLevelStarted Level: 1 score: 50"));
}

// After a win two things run side by side: the application shows and saves the result within a few
// frames, while the game manager waits out its ending interval. At the first look the processor
// has therefore heard that the ending started but has not been ended, and the application stays in
// Wait when that end comes.
TEST(AppFlow, AWinEndsTheLevelAfterTheIntervalShowsTheResultAndSaves) {
  AppWorld w({{{{"Level01"}}}});
  w.Step(3);
  w.App().StartPlay();
  w.Step();
  TestProcessor& p = w.Processor("Level01");
  w.GM().CoinCollected = 12;
  w.UserData().TotalCoins = 40;  // in memory only, until the result saves it
  p.result = EEndGameState::Win;
  w.Step();  // the processor decides
  w.Step();  // the application sees it and asks for the end
  EXPECT_EQ(w.App().AppState, EAppState::ResultDisplay);
  w.Step();
  EXPECT_EQ(w.App().AppState, EAppState::Wait);
  EXPECT_EQ(w.Store().GetInt("TotalCoins"), 40);
  EXPECT_EQ(w.UI().GetCoinCollected(), 12);
  EXPECT_EQ(EventNames(w), (std::vector<std::string>{"LevelStarted", "LevelComplete"}));
  EXPECT_EQ(p.ending_started, 1);
  EXPECT_EQ(p.ends, 0);
  w.Step(20);  // past the 0.5 s ending interval
  EXPECT_EQ(p.ends, 1);
  EXPECT_EQ(w.GM().GameManagerState, EGameManagerState::Ended);
  EXPECT_EQ(w.App().AppState, EAppState::Wait);
}

TEST(AppFlow, AnUndecidedLevelKeepsTheApplicationWaiting) {
  AppWorld w({{{{"Level01"}}}});
  w.Step(3);
  w.App().StartPlay();
  // At 1/16 s a frame this is 12.5 s without a result; neither the application nor the game
  // manager may end the level on its own in that time.
  w.Step(200);
  EXPECT_EQ(w.App().AppState, EAppState::WaitLevelFinish);
  EXPECT_EQ(w.GM().GameManagerState, EGameManagerState::Run);
}

TEST(AppFlow, RestartOfALevelThatNeedsAReloadSkipsTheMenuAndReportsARestart) {
  // The true marks a level whose restart needs the scene loaded again; the in-place test below
  // passes false.
  AppWorld w({{{{"Level01", true}}}});
  w.Step(3);
  PlayTo(w, "Level01", EEndGameState::Fail);
  ASSERT_EQ(EventNames(w), (std::vector<std::string>{"LevelStarted", "LevelFailed"}));

  // Kept for its address alone. The reload builds a new application object, so w.App() has to be
  // asked again after the load and its result not held across it.
  platform::SceneObject* first_app = &w.App().GetSceneObject();
  w.App().OnRestartClicked();
  const float pressed = platform::Time::Now();
  EXPECT_EQ(w.App().AppState, EAppState::RestartEnter);
  // The restart screen stays until more than 0.5 s have passed, then the scene reloads.
  int frames = w.StepUntil(EAppState::RestartExit);
  // Eight frames of 1/16 s make exactly 0.5 s, which does not exceed the limit, so the ninth moves
  // the state on.
  EXPECT_EQ(frames, 9);
  EXPECT_GT(platform::Time::Now() - pressed, 0.5f);
  w.Step();  // asks for the reload
  EXPECT_TRUE(w.World().IsLoadPending());
  w.Step();  // the new scene: a new application object starts over
  ASSERT_NE(&w.App().GetSceneObject(), first_app);
  // Still true after the load, and the new application object goes through AutoRestart into play
  // without a click. After a move to the next scene the flag is false and the menu shows.
  EXPECT_TRUE(w.SM().GetShouldStartGamePlayImmediate());
  std::vector<EAppState> seen;
  const float reloaded = platform::Time::Now();
  // Notes the state before each frame, so a menu shown for a single frame would be caught. The
  // limit of 100 keeps a stuck application from hanging the test.
  while (w.App().AppState != EAppState::WaitLevelFinish && seen.size() < 100) {
    seen.push_back(w.App().AppState);
    w.Step();
  }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), EAppState::MainMenu), 0);
  EXPECT_EQ(seen.front(), EAppState::AutoRestart);
  EXPECT_GT(platform::Time::Now() - reloaded, w.App().AutoRestartDelay);
  EXPECT_EQ(EventNames(w), (std::vector<std::string>{"LevelStarted", "LevelFailed", "LevelRestarted"}));
}

TEST(AppFlow, RestartInPlaceLoadsTheLevelTwiceAndLaterStartsCountAsRestarts) {
  AppWorld w({{{{"Level01", false}, {"Level02", false}}}});
  w.Step(3);
  PlayTo(w, "Level01", EEndGameState::Fail);
  // This reference can be held through the restart because the scene's objects are kept; it could
  // not be held across a reload.
  TestLevelObject& level = w.LevelObject("Level01");
  EXPECT_EQ(level.shows, 1);
  platform::SceneObject* app = &w.App().GetSceneObject();

  w.App().OnRestartClicked();
  // Both processor calls happen inside the click, before any frame runs.
  EXPECT_EQ(w.Processor("Level01").returned, 1);
  EXPECT_EQ(w.Processor("Level01").restarts, 1);
  w.StepUntil(EAppState::RestartExit);
  w.Step();  // loads the level in place and starts play
  EXPECT_EQ(w.App().AppState, EAppState::StartLevel);
  w.Step();
  EXPECT_EQ(w.App().AppState, EAppState::WaitLevelFinish);
  EXPECT_EQ(&w.App().GetSceneObject(), app);  // no reload
  // One show from the first play and two more from the restart.
  EXPECT_EQ(level.shows, 3);
  EXPECT_EQ(w.Events().back().event, "LevelRestarted");

  w.Processor("Level01").result = EEndGameState::Win;
  w.StepUntil(EAppState::Wait);
  w.App().OnNextLevelClicked();
  w.Step();
  ASSERT_EQ(w.App().AppState, EAppState::MainMenu);
  w.App().StartPlay();
  w.Step();
  EXPECT_EQ(w.Processor("Level02").starts, 1);
  EXPECT_EQ(w.Events().back().event, "LevelRestarted");  // IsRestart stays for this scene
}

TEST(AppFlow, NextAfterTheScenesLastLevelLoadsTheNextSceneAtItsMenu) {
  AppWorld w({{{{"Level01"}}}, {{{"Level01"}}}});
  w.Step(3);
  PlayTo(w, "Level01", EEndGameState::Win);
  w.App().OnNextLevelClicked();
  EXPECT_TRUE(w.World().IsLoadPending());
  w.Step(2);
  EXPECT_EQ(w.World().ActiveSceneIndex(), 2);
  EXPECT_EQ(w.App().AppState, EAppState::MainMenu);
  EXPECT_FALSE(w.SM().GetShouldStartGamePlayImmediate());
  w.App().StartPlay();
  w.Step();
  // The number counts on across scenes: this scene's Level01 comes after the one level of the
  // first scene, so it is reported as 2.
  EXPECT_EQ(LevelAndScore(w.Events().back()).first, 2);
}

TEST(AppFlow, TheMultipliedCoinButtonAddsThreeTimesTheLevelsCoins) {
  AppWorld w({{{{"Level01"}, {"Level02"}}, 0, 100}});
  w.Step(3);
  w.App().StartPlay();
  w.Step();
  w.GM().CoinCollected = 7;
  w.Processor("Level01").result = EEndGameState::Win;
  w.StepUntil(EAppState::Wait);
  w.App().OnNextLevelWithWithMultipliedCoinClicked();
  // 100 coins at the start plus 3 times 7 make 121. The sum is stored and the next level chosen
  // inside the click, with no frame in between.
  EXPECT_EQ(w.UserData().GetTotalCoins(), 121);
  EXPECT_EQ(w.Store().GetInt("TotalCoins"), 121);
  EXPECT_EQ(w.App().AppState, EAppState::MainMenu);
  EXPECT_EQ(w.LM().GetLevelInScene(), 1);
}

TEST(AppFlow, PassLevelEndsAtOnceReportsASkipAndShowsTheMenu) {
  AppWorld w({{{{"Level01"}, {"Level02"}}}});
  w.Step(3);
  w.App().StartPlay();
  w.Step(3);
  w.App().PassLevel();
  // The end runs inside PassLevel, with no wait for the ending interval. The 30 frames further
  // down, 1.875 s, show that no second end follows.
  EXPECT_EQ(w.Processor("Level01").ends, 1);
  EXPECT_EQ(w.GM().GameManagerState, EGameManagerState::Ended);
  EXPECT_EQ(w.LM().GetLevelInScene(), 1);
  EXPECT_EQ(w.App().AppState, EAppState::MainMenu);
  w.Step(30);
  EXPECT_EQ(w.Processor("Level01").ends, 1);
  EXPECT_EQ(EventNames(w), (std::vector<std::string>{"LevelStarted", "LevelSkipped"}));
  EXPECT_FALSE(w.LevelObject("Level01").GetSceneObject().ActiveSelf());
}

TEST(AppFlow, AnUnknownStateIsANotImplementedErrorOfThatFrameOnly) {
  AppWorld w({{{{"Level01"}}}});
  w.Step(3);
  // No state that the machine handles has this value. The frame reports the number, and once the
  // field holds a known state again the next frame works as usual.
  w.App().AppState = static_cast<EAppState>(42);
  w.Step();
  bool reported = false;
  for (const std::string& m : w.Log().Messages(platform::LogChannel::Diagnostics))
    reported |= m.find("application state 42 is not implemented") != std::string::npos;
  EXPECT_TRUE(reported);
  w.App().AppState = EAppState::MainMenu;
  w.Step();
  EXPECT_EQ(w.App().AppState, EAppState::MainMenu);
}

TEST(AppFlow, DebugLevelKeysWrapAroundTheScenesLevels) {
  CDebugKeys::Scoped debug_keys(true);
  AppWorld w({{{{"Level01"}, {"Level02"}, {"Level03"}}, 2}});
  w.Step(3);
  platform::Input::QueueKeyDown(platform::Key::N);
  w.Step();
  EXPECT_EQ(w.LM().GetLevelInScene(), 2);  // nothing calls the level keys by itself
  w.App().ChangeNextLevel();
  EXPECT_EQ(w.LM().GetLevelInScene(), 0);
  platform::Input::QueueKeyUp(platform::Key::N);
  platform::Input::QueueKeyDown(platform::Key::B);
  w.Step();
  w.App().ChangeNextLevel();
  EXPECT_EQ(w.LM().GetLevelInScene(), 2);
  EXPECT_TRUE(w.Log().Contains("Next Level: Level03 and Level Number: 2"));
}

TEST(AppFlow, WithoutDebugKeysTheLevelAndSceneKeysDoNothing) {
  CDebugKeys::Scoped debug_keys(false);
  AppWorld w({{{{"Level01"}, {"Level02"}, {"Level03"}}, 2}, {{{"Level01"}}}});
  w.Step(3);
  const int scene = w.SM().CurrentSceneInd;
  for (platform::Key key : {platform::Key::N, platform::Key::B}) {
    platform::Input::QueueKeyDown(key);
    w.Step();
    w.App().ChangeNextLevel();
    platform::Input::QueueKeyUp(key);
    w.Step();
    EXPECT_EQ(w.LM().GetLevelInScene(), 2);
    EXPECT_EQ(w.SM().CurrentSceneInd, scene);
  }
}

}  // namespace
}  // namespace apptest
