// Buying disc skins with the stored coins: a purchase is the spend and the unlock written as one,
// so neither a short total nor a kill at any moment can leave coins spent without the skin or the
// skin without the spend.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/CUserPersistentData.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/storage/SettingsStore.h"
#include "tests/platform/storage/TempDir.h"

namespace {

constexpr int kInitialCoins = 5000;
// Skin id and price; together they cost less than the initial coins.
constexpr std::array<std::pair<int, int>, 6> kSkins = {{{1, 120}, {2, 250}, {3, 400}, {4, 650}, {5, 800}, {6, 1000}}};

// One run of the game: the settings file, a world and the user data on it.
struct GameRun {
  explicit GameRun(const std::filesystem::path& db) : store(db) {
    auto ud = std::make_unique<CUserPersistentData>();
    ud->InitialCoinValue = kInitialCoins;
    data = static_cast<CUserPersistentData*>(&world.CreateObject("App").AttachComponent(std::move(ud)));
  }
  platform::SettingsStore store;
  platform::World world;
  CUserPersistentData* data;
};

class SkinPurchase : public ::testing::Test {
 protected:
  testutil::TempDir dir;
  std::filesystem::path db = dir / "settings.db";
};

TEST_F(SkinPurchase, BuyingSpendsAndUnlocksOnceAndAShortTotalChangesNothing) {
  {
    GameRun run(db);
    EXPECT_FALSE(run.data->IsSkinOwned(4));
    EXPECT_TRUE(run.data->BuySkin(4, 650));
    EXPECT_EQ(run.data->GetTotalCoins(), kInitialCoins - 650);
    EXPECT_TRUE(run.data->IsSkinOwned(4));
    EXPECT_FALSE(run.data->BuySkin(4, 650)) << "a skin owned already is not bought again";
    EXPECT_FALSE(run.data->BuySkin(5, kInitialCoins)) << "the total is short";
    EXPECT_FALSE(run.data->IsSkinOwned(5));
    EXPECT_FALSE(run.data->BuySkin(6, -10)) << "a negative price would be a gift";
    EXPECT_FALSE(run.data->IsSkinOwned(6));
    EXPECT_EQ(run.data->GetTotalCoins(), kInitialCoins - 650);
    run.data->SelectSkin(4);
  }
  GameRun next(db);
  EXPECT_EQ(next.data->GetTotalCoins(), kInitialCoins - 650);
  EXPECT_TRUE(next.data->IsSkinOwned(4));
  EXPECT_FALSE(next.data->IsSkinOwned(5));
  EXPECT_EQ(next.data->GetSelectedSkin(), 4);
  EXPECT_EQ(next.store.GetInt("OwnedSkin4"), 1);
  EXPECT_EQ(next.store.GetInt("SelectedSkin"), 4);
}

// What a purchase loop leaves in the file: the coins and the prices of the skins owned add up to
// the initial coins, and the selected skin is the default one or an owned one.
void ExpectCoinsAndSkinsAgree(const std::filesystem::path& db, int round) {
  platform::ScopedLogCapture capture;
  GameRun run(db);
  int spent = 0;
  for (auto [id, price] : kSkins)
    if (run.data->IsSkinOwned(id)) spent += price;
  EXPECT_EQ(run.data->GetTotalCoins() + spent, kInitialCoins) << "round " << round;
  const int selected = run.data->GetSelectedSkin();
  EXPECT_TRUE(selected == 0 || run.data->IsSkinOwned(selected)) << "round " << round << ": skin " << selected;
  EXPECT_TRUE(run.store.BrokenFileKeptAs().empty()) << "round " << round;
  EXPECT_TRUE(capture.Sink().Messages(platform::LogChannel::Diagnostics).empty()) << "round " << round;
}

// The child buys the skins one after another (selecting each) through the user data, and once it
// owns them all gives them back in one write and starts over: a steady stream of purchases for
// the parent to kill at random moments.
[[noreturn]] void PurchaseLoop(const std::filesystem::path& db) {
  auto* run = new GameRun(db);  // never destroyed: the process is killed
  for (;;) {
    for (auto [id, price] : kSkins) {
      if (run->data->IsSkinOwned(id)) continue;
      if (!run->data->BuySkin(id, price)) _exit(3);
      run->data->SelectSkin(id);
    }
    std::vector<std::string> keys;
    std::vector<platform::SettingsStore::Entry> refund = {{CUserPersistentData::TotalCoinsKey, kInitialCoins},
                                                          {CUserPersistentData::SelectedSkinKey, 0}};
    for (auto [id, price] : kSkins) keys.push_back(CUserPersistentData::OwnedSkinKey(id));
    for (const std::string& k : keys) refund.push_back({k, 0});
    if (!run->store.SetInts(refund)) _exit(4);
    run->world.DestroyImmediate(*run->data);  // the next user data reads the refund back
    run->data = &run->world.CreateObject("App").AddComponent<CUserPersistentData>();
  }
}

TEST_F(SkinPurchase, AKillAtAnyMomentNeverSeparatesTheSpendFromTheUnlock) {
  { GameRun first(db); }  // the first launch gives the initial coins
  std::mt19937 random(20270101);
  std::uniform_int_distribution<int> delay_us(0, 12000);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  int round = 0;
  for (; round < 200 && std::chrono::steady_clock::now() < until; ++round) {
    pid_t pid = fork();
    if (pid == 0) PurchaseLoop(db);
    const int us = delay_us(random);
    timespec wait{us / 1000000, (us % 1000000) * 1000L};
    nanosleep(&wait, nullptr);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the purchase loop stopped by itself with " << WEXITSTATUS(status);
    ExpectCoinsAndSkinsAgree(db, round);
    if (HasFailure()) break;
  }
  EXPECT_GE(round, 20);
}

}  // namespace
