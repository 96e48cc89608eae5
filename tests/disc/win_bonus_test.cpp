// The win bonus: drawn by weight from the level's table when the level is won, shown on the win
// card, counted with the level's coins and booked when its label lands.
#include <map>

#include "tests/disc/DiscTestWorld.h"

using namespace disctest;

namespace {

std::vector<SWinBonusEntry> Table() { return {{100, 60.0f}, {250, 30.0f}, {500, 10.0f}}; }

// Wins a bonus level by reaching the goal, as a player would on one.
struct WonLevel {
  explicit WonLevel(std::vector<SWinBonusEntry> table, uint64_t seed = 7) : w(DiscFeel{}, seed) {
    LevelPlan plan;
    plan.bonus = true;
    level = &w.AddLevel(plan);
    level->GetSceneObject().GetComponent<CDiscLevelProcessor>()->WinBonusTable = std::move(table);
    platform::SceneObject& line = w.World().CreateObject("WinBonus");
    w.UI().WinBonusText = &line.AddComponent<platform::ui::Text>();
    w.ShowAndStart(*level);
    total_before = w.UserData().GetTotalCoins();
    w.Disc(*level, 0).GetComponent<CDisc>()->SetIsReachGoalPost(true);
    w.StepUntil([&] { return w.GM().GetEndGameState() == EEndGameState::Win; }, 200);
  }
  DiscWorld w;
  CProductSpecificLevelObject* level = nullptr;
  int total_before = 0;
};

TEST(WinBonus, IsDrawnShownCountedAndBookedWhenItsLabelLands) {
  WonLevel won(Table());
  CDiscLevelProcessor& p = won.w.Processor(*won.level);
  ASSERT_EQ(won.w.GM().GetEndGameState(), EEndGameState::Win);
  const int bonus = p.WinBonusCoins;
  EXPECT_TRUE(bonus == 100 || bonus == 250 || bonus == 500) << bonus;
  EXPECT_EQ(won.w.GM().CoinCollected, bonus);  // with the level's coins (none else here)
  platform::ui::Text& line = *won.w.UI().WinBonusText;
  EXPECT_EQ(line.GetText(), "Bonus +" + std::to_string(bonus));
  EXPECT_TRUE(line.GetSceneObject().ActiveSelf());
  // Drawn once: the frames after the verdict add nothing.
  won.w.Step(30);
  EXPECT_EQ(won.w.GM().CoinCollected, bonus);
  // The stored total grows when the label reaches the counter.
  EXPECT_TRUE(won.w.StepUntil([&] { return won.w.UserData().GetTotalCoins() == won.total_before + bonus; }, 300));
  won.w.Step(60);
  EXPECT_EQ(won.w.UserData().GetTotalCoins(), won.total_before + bonus);
}

TEST(WinBonus, TheSameSeedDrawsTheSameBonus) {
  const int first = WonLevel(Table(), 21).w.GM().CoinCollected;
  EXPECT_EQ(WonLevel(Table(), 21).w.GM().CoinCollected, first);
}

TEST(WinBonus, WeightsAreRelativeAndAnEmptyOrWeightlessTableGivesNone) {
  DiscWorld w;
  auto& level = w.AddLevel(LevelPlan{});
  CDiscLevelProcessor& p = *level.GetSceneObject().GetComponent<CDiscLevelProcessor>();
  p.WinBonusTable = {{100, 6.0f}, {250, 3.0f}, {500, 1.0f}};
  platform::Random::Seed(4);
  std::map<int, int> counts;
  for (int i = 0; i < 10000; ++i) ++counts[p.DrawWinBonus()];
  EXPECT_EQ(counts.size(), 3u);
  EXPECT_NEAR(counts[100] / 10000.0, 0.6, 0.02);
  EXPECT_NEAR(counts[250] / 10000.0, 0.3, 0.02);
  EXPECT_NEAR(counts[500] / 10000.0, 0.1, 0.015);
  p.WinBonusTable = {{300, 1.0f}, {300, 1.0f}};  // one amount twice is fine
  EXPECT_EQ(p.DrawWinBonus(), 300);
  p.WinBonusTable.clear();
  EXPECT_EQ(p.DrawWinBonus(), 0);
  p.WinBonusTable = {{300, 0.0f}, {200, -2.0f}};
  EXPECT_EQ(p.DrawWinBonus(), 0);
  EXPECT_TRUE(w.Log().Contains("CDiscLevelProcessor on 'Level01': field 'WinBonusTable' has no positive weight; no bonus"));
  // A level without a table wins without a bonus line.
  WonLevel plain({});
  EXPECT_EQ(plain.w.GM().CoinCollected, 0);
  EXPECT_FALSE(plain.w.UI().WinBonusText->GetSceneObject().ActiveSelf());
}

}  // namespace
