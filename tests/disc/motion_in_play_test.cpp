// Motion around the play: the fly-over of a level's start (the rig off while it runs, a press
// hurrying it, the hand-over on the rig's own pose, once per level) and the win's coin sweep
// (the coins left on the course counted through the coin path as they arrive, the misses falling
// uncounted, the win declared once it is over).
#include <algorithm>

#include "disc/CCourseFlyOver.h"
#include "disc/CWinCoinSweep.h"
#include "tests/disc/DiscTestWorld.h"
#include "ui/CFirstLaunchTutorial.h"

using namespace disctest;

namespace {

class FlyOver : public ::testing::Test {
 protected:
  FlyOver() {
    CCourseFlyOver::ForgetShownLevels();
    fly = &w.World().CreateObject("FlyOver").AddComponent<CCourseFlyOver>();
    plan.waypoints = {{0, 0, 0}, {0, 0, 10}, {0, 0, 10}, {0, 0, 24}};
    plan.goal_post = {0.0f, 0.25f, 23.0f};
    level = &w.AddLevel(plan);
  }
  ~FlyOver() override { CCourseFlyOver::ForgetShownLevels(); }

  platform::VirtualCamera& Rig() { return *w.Processor(*level).mSkyrigVirtualCamera; }
  glm::vec3 CamPos() { return w.Cam().GetTransform().Position(); }
  // Frames until the fly-over is over.
  int FramesToEnd(int limit = 400) {
    int n = 0;
    while (fly->IsRunning() && n < limit) {
      w.Step();
      ++n;
    }
    return n;
  }

  DiscWorld w;
  LevelPlan plan;
  CCourseFlyOver* fly = nullptr;
  CProductSpecificLevelObject* level = nullptr;
};

TEST_F(FlyOver, StartsAtTheGoalFliesBackToTheDiscsAndHandsTheCameraToTheRig) {
  w.ShowAndStart(*level);
  CDiscLevelProcessor& p = w.Processor(*level);
  ASSERT_TRUE(fly->IsRunning());
  EXPECT_TRUE(p.IsFlyOverRunning());
  EXPECT_FALSE(p.CanPickDisc());
  EXPECT_FALSE(Rig().IsEnabled());  // the rig does not fight the flight
  // The goal post is in the middle of the first view, seen from the course's side.
  const glm::vec2 goal = w.Screen({0.0f, 0.0f, 23.0f});
  EXPECT_NEAR(goal.x, 540.0f, 60.0f);
  EXPECT_NEAR(goal.y, 960.0f, 250.0f);
  EXPECT_LT(CamPos().z, 23.0f);
  EXPECT_GT(CamPos().z, 12.0f);

  glm::vec3 last = CamPos();
  float fastest = 0.0f;
  int frames = 0;
  while (fly->IsRunning() && frames < 400) {
    w.Step();
    ++frames;
    fastest = std::max(fastest, glm::distance(CamPos(), last) / kFrame);
    EXPECT_LE(CamPos().z, last.z + 1e-4f);  // always back towards the discs
    last = CamPos();
  }
  EXPECT_NEAR(frames * kFrame, fly->DurationSec, 0.3f);
  // The rig's own view, exactly, and the rig live again.
  glm::vec3 want_p;
  glm::quat want_q;
  Rig().DesiredPose(want_p, want_q);
  EXPECT_LT(glm::distance(CamPos(), want_p), 1e-4f);
  EXPECT_LT(platform::QuatAngle(w.Cam().GetTransform().Rotation(), want_q), 0.05f);
  EXPECT_TRUE(Rig().IsEnabled());
  EXPECT_TRUE(p.CanPickDisc());
  EXPECT_LT(fastest, 25.0f);

  // Once per level in a run: the same level again (a restart in place) starts at once.
  p.EndLevel();
  w.Step();
  level->DisposeAllLevelSpecificGarbage();
  level->MakeActive(w.GM());
  w.GM().StartLevel();
  w.Step(2);
  EXPECT_FALSE(fly->IsRunning());
  EXPECT_TRUE(p.CanPickDisc());
}

// A press during the flight picks nothing; it hurries the rest of the flight along.
TEST_F(FlyOver, APressHurriesItToItsEndAndPicksNothing) {
  w.ShowAndStart(*level);
  CDiscLevelProcessor& p = w.Processor(*level);
  w.Step(10);
  ASSERT_TRUE(fly->IsRunning());
  w.Press(w.Disc(*level, 0).GetTransform().Position());
  EXPECT_FALSE(p.SelectedDiscGameObject);
  w.Release();
  const int frames = FramesToEnd();
  EXPECT_LE(frames * kFrame, fly->SkipDurationSec + 0.15f);
  EXPECT_FALSE(p.SelectedDiscGameObject);
  // Play goes on as usual.
  w.Flick(w.Disc(*level, 0), {0.0f, 0.0f, -1.0f});
  EXPECT_EQ(w.Referee(*level).SelectedDiscState, EDiscState::OnMoving);
}

// A first-launch tutorial under the level waits for the flight: it teaches the throw with the discs
// in view, and the press that hurries the flight does not count as the player's first press (which
// would end the tutorial and store it as seen before it was shown).
TEST_F(FlyOver, TheFirstLaunchTutorialWaitsForTheFlightAndOutlivesTheSkippingPress) {
  platform::SceneObject& holder = w.World().CreateObject("FirstLaunchTutorial");
  holder.SetParent(&level->GetSceneObject());
  CFirstLaunchTutorial& tutorial = holder.AddComponent<CFirstLaunchTutorial>();
  w.ShowAndStart(*level);
  w.Step(10);
  ASSERT_TRUE(fly->IsRunning());
  EXPECT_FALSE(tutorial.Playing());
  w.Press(w.Disc(*level, 0).GetTransform().Position());
  w.Release();
  FramesToEnd();
  w.Step(2);
  EXPECT_TRUE(tutorial.Playing());

  // A later start of the level has no flight: the tutorial is not held back.
  w.Processor(*level).EndLevel();
  w.Step();
  level->GetSceneObject().SetActive(false);
  w.ShowAndStart(*level);
  EXPECT_FALSE(fly->IsRunning());
  EXPECT_TRUE(tutorial.Playing());
}

// Without a fly-over component, or with one switched off, a level starts as it always did.
TEST_F(FlyOver, SwitchedOffTheLevelStartsAtOnce) {
  fly->Enabled = false;
  w.ShowAndStart(*level);
  EXPECT_FALSE(fly->IsRunning());
  EXPECT_TRUE(Rig().IsEnabled());
  EXPECT_TRUE(w.Processor(*level).CanPickDisc());
}

// ---- The coin sweep at the win ----

// The whole-level win of the course tests (the rear disc through the gap into a near goal),
// with three coins left where the throw does not go.
class CoinSweep : public ::testing::Test {
 protected:
  void Build(std::function<void(CWinCoinSweep&)> tune = nullptr) {
    LevelPlan plan;
    plan.spawn_points = {{0.0f, kDiscY, 0.0f}, {-1.2f, kDiscY, 3.0f}, {1.2f, kDiscY, 3.0f}};
    plan.waypoints = {{0, 0, 0}, {0, 0, 2}, {0, 0, 2}, {0, 0, 12}};
    plan.goal_post = {0.0f, 0.25f, 5.0f};
    plan.goal_post_size = {3.0f, 0.5f, 0.5f};
    plan.extra = [this](platform::World& world, platform::SceneObject& root) {
      for (glm::vec3 at : {glm::vec3(-4, 0.38f, 1), glm::vec3(4, 0.38f, 2), glm::vec3(0, 0.38f, -4)})
        coins.push_back(&DiscWorld::AddPickup(world, &root, "Coin", at));
    };
    level = &w.AddLevel(plan);
    if (tune) tune(level->GetSceneObject().AddComponent<CWinCoinSweep>());
    w.ShowAndStart(*level);
    total_before = w.UserData().GetTotalCoins();
    w.Flick(w.Disc(*level, 0), {0.0f, 0.0f, -1.0f});
    ASSERT_TRUE(w.StepUntil([&] { return w.Processor(*level).IsWinStateActive; }, 200));
  }
  int ActiveCoins() const {
    return static_cast<int>(std::count_if(coins.begin(), coins.end(), [](platform::SceneObject* c) { return c->ActiveSelf(); }));
  }

  DiscWorld w;
  CProductSpecificLevelObject* level = nullptr;
  std::vector<platform::SceneObject*> coins;
  int total_before = 0;
};

TEST_F(CoinSweep, TheCoinsLeftHomeIntoTheScoringDiscAndAreCountedOnceWithTheirLabels) {
  Build();
  CDiscLevelProcessor& p = w.Processor(*level);
  ASSERT_NE(p.CoinSweep(), nullptr);
  EXPECT_EQ(p.CoinSweep()->Launched(), 3);
  EXPECT_TRUE(p.IsCoinSweepRunning());
  int frames = 0;
  while (p.IsCoinSweepRunning() && frames < 400) {
    // The win waits for the sweep, even with the bar full.
    EXPECT_EQ(w.GM().GetEndGameState(), EEndGameState::YetUndetermined);
    w.Step();
    ++frames;
  }
  EXPECT_LT(frames * kFrame, 2.5f);
  EXPECT_EQ(ActiveCoins(), 0);
  EXPECT_EQ(p.CoinSweep()->Missed(), 0);
  EXPECT_EQ(w.GM().CoinCollected, 30);  // each +10 once, through the disc's own coin path
  ASSERT_TRUE(w.StepUntil([&] { return w.GM().GetEndGameState() != EEndGameState::YetUndetermined; }, 10));
  EXPECT_EQ(w.GM().GetEndGameState(), EEndGameState::Win);
  EXPECT_EQ(w.UserData().GetTotalCoins(), total_before);  // the labels are still on their way
  w.Step(static_cast<int>(1.5f / kFrame));
  EXPECT_EQ(w.UserData().GetTotalCoins(), total_before + 30);
  EXPECT_EQ(w.GM().CoinCollected, 30);
}

// Coins that cannot turn in time miss: they fall off the course and count for nothing.
TEST_F(CoinSweep, CoinsThatMissFallOffUncounted) {
  Build([](CWinCoinSweep& s) {
    s.RotationRateDegPerSec = 5.0f;
    s.CloseRotationRateDegPerSec = 5.0f;
    s.LaunchElevationDeg = 80.0f;
    s.MaxDurationSec = 1.0f;
  });
  CDiscLevelProcessor& p = w.Processor(*level);
  ASSERT_TRUE(w.StepUntil([&] { return !p.IsCoinSweepRunning(); }, 400));
  EXPECT_EQ(p.CoinSweep()->Missed(), 3);
  EXPECT_EQ(ActiveCoins(), 0);
  ASSERT_TRUE(w.StepUntil([&] { return w.GM().GetEndGameState() != EEndGameState::YetUndetermined; }, 10));
  EXPECT_EQ(w.GM().GetEndGameState(), EEndGameState::Win);
  w.Step(static_cast<int>(1.5f / kFrame));
  EXPECT_EQ(w.GM().CoinCollected, 0);
  EXPECT_EQ(w.UserData().GetTotalCoins(), total_before);
}

}  // namespace
