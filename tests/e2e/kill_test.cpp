// Coins in flight and kills: the real game, headless, ended by a quit, by its frame limit or by
// SIGKILL while a coin label is on its way to the counter, and killed again and again at random
// moments of autoplay. No coin the store ever showed is lost, nothing is counted twice, and the
// file is sound after every kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/storage/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct Coins {
  int total = 0;
  int pending = 0;
  bool sound = false;  // integrity check passed
  int Sum() const { return total + pending; }
};

// The store as another program sees it, read-only (a reader never holds the game up).
Coins ReadCoins(const fs::path& db, bool check = false) {
  Coins c;
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(h);
    return c;
  }
  sqlite3_busy_timeout(h, 2000);
  sqlite3_stmt* s = nullptr;
  if (check) {
    sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &s, nullptr);
    c.sound = sqlite3_step(s) == SQLITE_ROW &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) == "ok";
    sqlite3_finalize(s);
  }
  if (sqlite3_prepare_v2(h, "SELECT key, value FROM settings", -1, &s, nullptr) == SQLITE_OK) {
    while (sqlite3_step(s) == SQLITE_ROW) {
      const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      if (key == "TotalCoins") c.total = sqlite3_column_int(s, 1);
      if (key == "PendingCoins") c.pending = sqlite3_column_int(s, 1);
    }
  }
  sqlite3_finalize(s);
  sqlite3_close(h);
  return c;
}

// Starts the game with `args` (after the common ones); its output goes to `log`, or nowhere.
pid_t StartGame(const fs::path& data, const std::vector<std::string>& args, const fs::path& log = "/dev/null") {
  std::vector<std::string> all = {DP_DISCPASS_EXE, "--headless", "--assets", std::string(DP_SOURCE_DIR) + "/assets",
                                  "--data-dir", data.string()};
  all.insert(all.end(), args.begin(), args.end());
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    freopen(log.c_str(), "a", stdout);
    freopen(log.c_str(), "a", stderr);
    setenv("ALSOFT_DRIVERS", "null", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

int Wait(pid_t pid, bool* killed = nullptr) {
  int status = 0;
  waitpid(pid, &status, 0);
  if (killed) *killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool AnyBrokenFile(const fs::path& data) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(data, ec))
    if (e.path().filename().string().find(".broken-") != std::string::npos) return true;
  return false;
}

// The first level of the first scene played by hand: the menu's play button, then the rear disc
// through the gap (a Very Good pass, 150 coins) and over one coin (10). Graded at about 4.7 s of
// game time; the +150 label starts half a second later and lands at about 6.2 s.
// PLAY is tapped at 0.9 s: the level starts at 1.0 s, once the screen fade has covered the menu.
constexpr const char* kPass =
    "0.9 click GameRig/App/Canvas/MainMenu/PlayButton/Face\n"
    "3.0 press-world 0 0.1 1\n"
    "3.1 move-world 0 0.1 0.5\n"
    "3.2 move-world 0 0.1 0.07\n"
    "3.4 release-world 0 0.1 0.07\n";

}  // namespace

// However the run ends while the coins are on their way (before the label starts, while it
// flies), the next start shows the same total: quit and the end of the frames book the labels as
// they go, a kill leaves them pending and the next start books them.
TEST(CoinsInFlight, QuitTheEndOfTheFramesAndAKillAgreeOnTheCoins) {
  struct Moment {
    double at;         // game seconds
    int pending_min;   // coins the kill must find pending
  };
  const Moment moments[] = {{5.0, 150}, {5.8, 150}};
  for (const Moment& m : moments) {
    std::vector<int> totals;
    for (const char* end : {"quit", "frames", "kill"}) {
      SCOPED_TRACE(std::string(end) + " at " + std::to_string(m.at));
      testutil::TempDir dir;
      std::string script = kPass;
      // A kill comes a moment after the last frame, not inside the one that earned the coins: the
      // stall gives the store's writer that moment (the commit, an fsync, on a loaded machine)
      // while the label stands where it is.
      if (std::string(end) == "kill") script += std::to_string(m.at) + " stall 2000\n";
      if (std::string(end) != "frames") script += std::to_string(m.at) + " " + end + "\n";
      testutil::WriteFile(dir / "script.txt", script);
      // A small screen: a script makes the frames render (it may take screenshots), in software.
      std::vector<std::string> args = {"--fixed-dt", "0.04", "--seed", "3", "--screen", "180x320", "--input-script",
                                       (dir / "script.txt").string()};
      if (std::string(end) == "frames") args.insert(args.end(), {"--frames", std::to_string(static_cast<int>(m.at / 0.04))});
      bool killed = false;
      // The games' log, shown should a check below fail (a fault on a loaded machine is rare).
      const fs::path log = dir / "game.log";
      struct ShowLog {
        const fs::path& log;
        ~ShowLog() {
          if (::testing::Test::HasFailure()) ADD_FAILURE() << "the games' log:\n" << testutil::ReadFile(log);
        }
      } show{log};
      const int code = Wait(StartGame(dir / "data", args, log), &killed);
      if (std::string(end) == "kill") {
        ASSERT_TRUE(killed);
        const Coins left = ReadCoins(dir / "data" / "settings.db", true);
        EXPECT_TRUE(left.sound);
        EXPECT_GE(left.pending, m.pending_min) << "the coins in flight were not in the store";
      } else {
        ASSERT_EQ(code, 0);
        EXPECT_EQ(ReadCoins(dir / "data" / "settings.db").pending, 0);
      }
      // The next start books what was left in flight.
      ASSERT_EQ(Wait(StartGame(dir / "data", {"--fixed-dt", "0.04", "--frames", "3"}, log)), 0);
      const Coins after = ReadCoins(dir / "data" / "settings.db", true);
      EXPECT_TRUE(after.sound);
      EXPECT_EQ(after.pending, 0);
      EXPECT_FALSE(AnyBrokenFile(dir / "data"));
      totals.push_back(after.total);
    }
    ASSERT_EQ(totals.size(), 3u);
    EXPECT_EQ(totals[0], 160);
    EXPECT_EQ(totals[1], totals[0]);
    EXPECT_EQ(totals[2], totals[0]);
  }
}

// A child game killed at random moments of autoplay, over and over on one data folder, while
// this process reads the store beside it. After every kill the file is sound, and no coin that
// was ever seen in the store (booked or pending) is gone; each restart books the pending ones.
// Four quarters of 50 kills, so ctest runs them side by side.
class RandomKills : public ::testing::TestWithParam<int> {};

TEST_P(RandomKills, NoBookedOrPendingCoinIsEverLost) {
  testutil::TempDir dir;
  const fs::path data = dir / "data";
  const fs::path db = data / "settings.db";
  std::mt19937 random(7919u * static_cast<unsigned>(GetParam() + 1));
  std::uniform_int_distribution<int> wait_ms(30, 1500);
  int seen = 0;        // the most coins (booked + pending) ever seen in the store
  int seen_total = 0;  // the most booked coins ever seen
  int kills = 0;
  int in_flight = 0;  // kills that found coins pending
  for (int round = 0; round < 50; ++round) {
    const pid_t pid = StartGame(data, {"--fixed-dt", "0.02", "--seed", std::to_string(GetParam() * 100 + round),
                                       "--autoplay", "--frames", "20000"});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms(random));
    while (std::chrono::steady_clock::now() < deadline) {
      if (fs::exists(db)) {
        const Coins now = ReadCoins(db);
        seen = std::max(seen, now.Sum());
        seen_total = std::max(seen_total, now.total);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    kill(pid, SIGKILL);
    bool killed = false;
    Wait(pid, &killed);
    kills += killed;
    if (!fs::exists(db)) continue;  // killed before the store was made
    const Coins after = ReadCoins(db, true);
    ASSERT_TRUE(after.sound) << "round " << round;
    ASSERT_GE(after.Sum(), seen) << "round " << round << ": coins seen in the store were lost";
    ASSERT_GE(after.total, seen_total) << "round " << round << ": booked coins were lost";
    ASSERT_GE(after.pending, 0) << "round " << round << ": coins booked twice";
    seen = after.Sum();
    seen_total = after.total;
    in_flight += after.pending > 0;
  }
  RecordProperty("kills", kills);
  RecordProperty("kills_with_coins_in_flight", in_flight);
  RecordProperty("coins", seen);
  EXPECT_GT(kills, 25) << "most rounds must end in a kill, not in the game's own end";
  EXPECT_GT(seen, 0) << "no coin was ever earned: the kills came too early to test anything";
  // A last, whole start books whatever was left in flight.
  ASSERT_EQ(Wait(StartGame(data, {"--fixed-dt", "0.02", "--frames", "3"})), 0);
  const Coins last = ReadCoins(db, true);
  EXPECT_TRUE(last.sound);
  EXPECT_EQ(last.pending, 0);
  EXPECT_EQ(last.total, seen);
  EXPECT_FALSE(AnyBrokenFile(data));
}

INSTANTIATE_TEST_SUITE_P(Quarters, RandomKills, ::testing::Values(0, 1, 2, 3));

// The skin shop bought from by scripted taps, the game killed in each frame around the purchase:
// the price and the skin are one transaction, so every kill leaves both or neither, and the skin
// on the discs is always one the player owns.
TEST(PurchaseKills, AKillInAnyFrameAroundAPurchaseNeverSeparatesThePriceFromTheSkin) {
  constexpr int kCoins = 5000, kPolka = 7, kPrice = 700;
  const std::vector<std::pair<double, std::string>> taps = {
      {1.0, "click Canvas/MainMenu/SkinShop/SkinsButton/Face"},
      {1.2, "click SkinShop/Panel/Column/TabRow/Patterns"},
      {1.4, "click SkinShop/Panel/Column/Lists/Patterns/Content/Polka"},
      {1.6, "click SkinShop/Panel/Column/ActionButton/Face"},  // BUY
      {1.7, "click SkinShop/Panel/Column/ActionButton/Face"},  // SELECT
  };
  int bought = 0, not_bought = 0;
  for (int frame = 78; frame <= 90; ++frame) {
    const double at = frame * 0.02;
    SCOPED_TRACE("kill at " + std::to_string(at));
    testutil::TempDir dir;
    const fs::path data = dir / "data";
    fs::create_directories(data);
    {
      sqlite3* h = nullptr;
      ASSERT_EQ(sqlite3_open((data / "settings.db").c_str(), &h), SQLITE_OK);
      sqlite3_exec(h,
                   "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER);"
                   "INSERT INTO settings VALUES('IsInit', 1), ('TotalCoins', 5000)",
                   nullptr, nullptr, nullptr);
      sqlite3_close(h);
    }
    std::string script;
    bool placed = false;
    for (const auto& [t, action] : taps) {
      if (!placed && at < t) {
        script += std::to_string(at) + " kill\n";
        placed = true;
      }
      script += std::to_string(t) + " " + action + "\n";
    }
    if (!placed) script += std::to_string(at) + " kill\n";
    testutil::WriteFile(dir / "shop.txt", script);
    bool killed = false;
    Wait(StartGame(data, {"--fixed-dt", "0.02", "--seed", "1", "--screen", "64x96", "--input-script",
                          (dir / "shop.txt").string()}),
         &killed);
    ASSERT_TRUE(killed);
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open_v2((data / "settings.db").c_str(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    auto value = [&](const char* key) {
      sqlite3_stmt* s = nullptr;
      sqlite3_prepare_v2(h, "SELECT value FROM settings WHERE key = ?1", -1, &s, nullptr);
      sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
      const int v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : 0;
      sqlite3_finalize(s);
      return v;
    };
    const int total = value("TotalCoins"), owned = value("OwnedSkin7"), selected = value("SelectedSkin");
    sqlite3_close(h);
    EXPECT_TRUE(ReadCoins(data / "settings.db", true).sound);
    EXPECT_EQ(total + (owned ? kPrice : 0), kCoins) << "owned " << owned << ", total " << total;
    EXPECT_TRUE(selected == 0 || (selected == kPolka && owned)) << "wears skin " << selected;
    (owned ? bought : not_bought) += 1;
  }
  // The frames cover both sides of the tap.
  EXPECT_GT(bought, 0);
  EXPECT_GT(not_bought, 0);
}
