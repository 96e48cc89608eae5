// The application's road end to end: the real discpass, headless with a fixed step, a seed and an
// input script, clicks through menu -> play -> result -> next and restart, over two process runs
// that share one data folder. The scenes are test scenes whose levels are sample levels (a level
// ends after 10 s, won or lost by the seeded draw), built from the game's own app rig and
// interface prefabs, so the test does not hang on how hard the disc levels are.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "GameProcess.h"

namespace {

namespace fs = std::filesystem;

// ---- the game as a process ----

using GameRun = e2e::GameProcessRun;
using e2e::RunDiscpass;
using e2e::StoredSetting;

// ---- what the runs leave behind ----

struct Event {
  std::string name;
  int level = 0;
  int score = 0;
  bool operator==(const Event&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Event& e) {
  return os << e.name << "(level " << e.level << ", score " << e.score << ")";
}

std::vector<Event> ReadAnalytics(const fs::path& file) {
  std::vector<Event> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    nlohmann::json j = nlohmann::json::parse(line);
    out.push_back({j.at("event").get<std::string>(), j.value("level", 0), j.value("score", 0)});
  }
  return out;
}

// A stored setting read straight from the file, as any SQLite client would; -1 when absent.
struct Rgb {
  int r = 0, g = 0, b = 0;
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The game runs at a third of the interface's 1080 x 1920 reference layout.
constexpr int kScreenW = 360, kScreenH = 640;
constexpr float kScale = 1.0f / 3.0f;

class Picture {
 public:
  explicit Picture(const fs::path& file) {
    int n = 0;
    unsigned char* data = stbi_load(file.c_str(), &w_, &h_, &n, 3);
    if (data) pixels_.assign(data, data + static_cast<size_t>(w_) * h_ * 3);
    stbi_image_free(data);
  }
  bool Loaded() const { return !pixels_.empty(); }
  // A point of the reference layout: x from the left, y up from the bottom, in 1080 x 1920.
  Rgb At(float ref_x, float ref_y) const {
    int x = static_cast<int>(ref_x * kScale), y = h_ - 1 - static_cast<int>(ref_y * kScale);
    const unsigned char* p = &pixels_[(static_cast<size_t>(y) * w_ + x) * 3];
    return {p[0], p[1], p[2]};
  }

 private:
  int w_ = 0, h_ = 0;
  std::vector<unsigned char> pixels_;
};

Rgb Hex(unsigned v) { return {static_cast<int>(v >> 16), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF)}; }

bool Near(Rgb a, Rgb b, int tolerance = 12) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Points of the interface layout (reference pixels) and the colours the canvas gives them.
struct Probe {
  const char* what;
  float x, y;
  unsigned color;
};
constexpr Probe kPlayButton{"the green play button", 540 - 280, 430, 0x34C759};
// The menu shows a live 3D scene behind it: its own mark is the round blue sound button (below
// the speaker picture); the HUD's coin is the drawn coin picture, gold where the probe falls.
constexpr Probe kMenuBackdrop{"the menu's blue sound button", 100, 1752, 0x3B7BFF};
constexpr Probe kHudCoin{"the HUD's gold coin", 807, 1805, 0xFFD96B};
constexpr Probe kFailCard{"the white card of the fail panel", 140, 1500, 0xFFFFFF};
constexpr Probe kRestartButton{"the green restart button", 540 - 280, 330, 0x34C759};
constexpr Probe kNextButton{"the blue next button", 540 - 200, 330, 0x3B82F6};
constexpr Probe kTripleButton{"the orange Win 3X button", 540 + 300, 580, 0xFF9F1C};
constexpr Probe kRestartBackdrop{"the blue restart screen", 100, 200, 0x1D4ED8};

// ---- a test assets folder: the game's prefabs and resources, the test's project and scenes ----

class AppRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(::testing::TempDir()) / ("discpass-road-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    assets_ = root_ / "assets";
    data_ = root_ / "data";
    shots_ = root_ / "shots";
    fs::create_directories(assets_ / "scenes");
    fs::create_directories(assets_ / "prefabs");
    fs::create_directories(data_);
    fs::create_directories(shots_);
    // Links, not copies: the test always plays the prefabs and resources the game ships.
    const fs::path game = fs::path(DP_SOURCE_DIR) / "assets";
    const fs::path test = fs::path(DP_SOURCE_DIR) / "tests/e2e/data";
    fs::create_symlink(test / "project.json", assets_ / "project.json");
    fs::create_symlink(game / "scenes/Startup.json", assets_ / "scenes/Startup.json");
    for (const auto& e : fs::directory_iterator(test / "scenes"))
      fs::create_symlink(e.path(), assets_ / "scenes" / e.path().filename());
    fs::create_symlink(game / "prefabs/app", assets_ / "prefabs/app");
    fs::create_symlink(game / "prefabs/ui", assets_ / "prefabs/ui");
    fs::create_directory_symlink(game / "Resources", assets_ / "Resources");
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(root_);
  }

  GameRun Play(const std::string& name, const std::string& script, unsigned seed) {
    return PlayWith(assets_, name, script, seed);
  }
  GameRun PlayWith(const fs::path& assets, const std::string& name, const std::string& script, unsigned seed) {
    const fs::path script_file = root_ / (name + ".txt");
    std::ofstream(script_file) << script;
    // --debug-keys: the first run's script gives itself coins with the chord.
    return RunDiscpass({"--headless", "--fixed-dt", "0.05", "--seed", std::to_string(seed), "--debug-keys", "--screen",
                        std::to_string(kScreenW) + "x" + std::to_string(kScreenH), "--assets", assets.string(),
                        "--data-dir", data_.string(), "--input-script", script_file.string()},
                       root_ / (name + ".log"));
  }

  std::string Shot(const std::string& name) const { return (shots_ / (name + ".png")).string(); }

  // Every probe that should (or should not) show its colour in the picture.
  void ExpectShown(const std::string& shot, std::initializer_list<Probe> shown,
                   std::initializer_list<Probe> hidden = {}) {
    Picture pic(Shot(shot));
    ASSERT_TRUE(pic.Loaded()) << "no screenshot " << Shot(shot);
    for (const Probe& p : shown)
      EXPECT_TRUE(Near(pic.At(p.x, p.y), Hex(p.color))) << shot << ": " << p.what << " is not shown, found "
                                                          << pic.At(p.x, p.y);
    for (const Probe& p : hidden)
      EXPECT_FALSE(Near(pic.At(p.x, p.y), Hex(p.color))) << shot << ": " << p.what << " is still shown";
  }

  fs::path root_, assets_, data_, shots_;
};

// With seed 4 the sample levels' draws come out fail, win, fail, win, win: every branch of the
// road is taken once. Scene SampleA holds Level01 (restarted in place) and Level02 (restarted by
// reloading the scene); SampleB follows it.
constexpr unsigned kSeed = 4;

TEST_F(AppRoad, MenuPlayResultRestartAndNextAcrossScenesAndTwoRuns) {
  std::ostringstream first;
  // A tap that changes the screen runs 0.1 s later, under the screen fader's cover, and the new
  // screen is clear 0.15 s after that: pictures and the next tap come later than that.
  first << "0.5 screenshot " << Shot("menu") << "\n"
        << "# Left Shift + C, the debug chord, gives 10000 coins to carry into the second run\n"
        << "0.6 key-down Left Shift\n0.6 key-down C\n0.7 key-up C\n0.7 key-up Left Shift\n"
        << "2.5 click Canvas/MainMenu/PlayButton/Face\n"
        << "3.0 screenshot " << Shot("hud") << "\n"
        << "14.0 screenshot " << Shot("fail-in-place") << "\n"
        << "14.2 click Canvas/Fail/RestartButton/Face\n"
        << "14.6 screenshot " << Shot("restart-in-place") << "\n"
        << "26.0 screenshot " << Shot("win-level1") << "\n"
        << "26.2 click Canvas/Win/NextButton/Face\n"
        << "26.5 screenshot " << Shot("menu-level2") << "\n"
        << "26.6 click Canvas/MainMenu/PlayButton/Face\n"
        << "38.0 screenshot " << Shot("fail-reload") << "\n"
        << "38.2 click Canvas/Fail/RestartButton/Face\n"
        << "# the reloaded scene shows the restart screen again until the level starts by itself\n"
        << "39.0 screenshot " << Shot("restart-reloaded") << "\n"
        << "50.5 screenshot " << Shot("win-after-reload") << "\n"
        << "50.7 click Canvas/Win/TripleButton/Face\n"
        << "51.1 click Canvas/MainMenu/PlayButton/Face\n"
        << "62.5 screenshot " << Shot("win-level2") << "\n"
        << "62.7 click Canvas/Win/NextButton/Face\n"
        << "63.5 screenshot " << Shot("menu-next-scene") << "\n"
        << "63.6 quit\n";
  GameRun run1 = Play("first", first.str(), kSeed);
  ASSERT_EQ(run1.exit_code, 0) << run1.log;
  EXPECT_EQ(run1.log.find("error"), std::string::npos) << run1.log;

  // Scores are the stored total at each report; level numbers count from the first scene.
  const std::vector<Event> expected1 = {
      {"LevelStarted", 1, 10000},   {"LevelFailed", 1, 10000},   // restart in place:
      {"LevelRestarted", 1, 10000}, {"LevelComplete", 1, 10000}, // next:
      {"LevelRestarted", 2, 10000}, {"LevelFailed", 2, 10000},   // restart by scene reload, which
      {"LevelRestarted", 1, 10000}, {"LevelComplete", 1, 10000}, // goes back to the scene's first level;
      {"LevelRestarted", 2, 10000}, {"LevelComplete", 2, 10000}, // next, past the scene's last level
  };
  EXPECT_EQ(ReadAnalytics(data_ / "analytics.jsonl"), expected1) << "(seed " << kSeed << ")";
  EXPECT_EQ(StoredSetting(data_ / "settings.db", "TotalCoins"), 10000);
  EXPECT_EQ(StoredSetting(data_ / "settings.db", "IsInit"), 1);

  ExpectShown("menu", {kPlayButton, kMenuBackdrop}, {kHudCoin});
  ExpectShown("hud", {kHudCoin}, {kPlayButton, kMenuBackdrop});
  ExpectShown("fail-in-place", {kFailCard, kRestartButton}, {kNextButton});
  ExpectShown("restart-in-place", {kRestartBackdrop}, {kRestartButton});
  ExpectShown("win-level1", {kNextButton, kTripleButton}, {kRestartButton});
  ExpectShown("menu-level2", {kPlayButton}, {kNextButton});
  ExpectShown("fail-reload", {kFailCard, kRestartButton});
  ExpectShown("restart-reloaded", {kRestartBackdrop}, {kPlayButton});
  ExpectShown("win-after-reload", {kNextButton, kTripleButton});
  ExpectShown("win-level2", {kNextButton, kTripleButton});
  ExpectShown("menu-next-scene", {kPlayButton}, {kNextButton});

  // A second process with the same data folder starts from the stored total.
  fs::remove(data_ / "analytics.jsonl");
  std::ostringstream second;
  second << "1.0 click Canvas/MainMenu/PlayButton/Face\n"
         << "12.0 screenshot " << Shot("second-result") << "\n"
         << "12.1 quit\n";
  GameRun run2 = Play("second", second.str(), kSeed);
  ASSERT_EQ(run2.exit_code, 0) << run2.log;
  std::vector<Event> events2 = ReadAnalytics(data_ / "analytics.jsonl");
  ASSERT_EQ(events2.size(), 2u);
  EXPECT_EQ(events2[0], (Event{"LevelStarted", 1, 10000}));
  EXPECT_TRUE(events2[1].name == "LevelComplete" || events2[1].name == "LevelFailed") << events2[1];
  EXPECT_EQ(events2[1].score, 10000);
  EXPECT_EQ(StoredSetting(data_ / "settings.db", "TotalCoins"), 10000);
}

// A first launch shows the menu with no coins and reports nothing until play is pressed; a click
// on a widget that is not on screen ends the run with a failure instead of going unnoticed.
TEST_F(AppRoad, AFirstLaunchWaitsInTheMenu) {
  std::ostringstream script;
  script << "1.0 screenshot " << Shot("first-launch") << "\n"
         << "1.2 click Canvas/Win/NextButton/Face\n";
  GameRun run = Play("first-launch", script.str(), kSeed);
  EXPECT_EQ(run.exit_code, 1) << run.log;
  EXPECT_NE(run.log.find("no active object named 'Canvas/Win/NextButton/Face'"), std::string::npos) << run.log;
  EXPECT_FALSE(fs::exists(data_ / "analytics.jsonl"));
  EXPECT_EQ(StoredSetting(data_ / "settings.db", "TotalCoins"), 0);
  EXPECT_EQ(StoredSetting(data_ / "settings.db", "IsInit"), 1);
  ExpectShown("first-launch", {kPlayButton, kMenuBackdrop});
}

// The scenes the game ships: the start-up scene hands over to Game1, whose menu, play button and
// HUD work with whatever levels Scene01 holds.
TEST_F(AppRoad, TheShippedFirstSceneShowsTheMenuAndStartsItsFirstLevel) {
  std::ostringstream script;
  script << "0.5 screenshot " << Shot("shipped-menu") << "\n"
         << "1.0 click Canvas/MainMenu/PlayButton/Face\n"
         << "2.0 screenshot " << Shot("shipped-hud") << "\n"
         << "2.1 quit\n";
  GameRun run = PlayWith(fs::path(DP_SOURCE_DIR) / "assets", "shipped", script.str(), 1);
  ASSERT_EQ(run.exit_code, 0) << run.log;
  EXPECT_EQ(run.log.find("failed to load"), std::string::npos) << run.log;
  EXPECT_EQ(ReadAnalytics(data_ / "analytics.jsonl"), (std::vector<Event>{{"LevelStarted", 1, 0}}));
  ExpectShown("shipped-menu", {kPlayButton, kMenuBackdrop}, {kHudCoin});
  ExpectShown("shipped-hud", {kHudCoin}, {kPlayButton, kMenuBackdrop});
}

// Coins of the shipped levels, won by the autoplay player through the real pointer path: each
// coin label books its coins when it reaches the counter, so a label still flying at the result
// is booked after it, once; the stored total then starts the next run.
TEST_F(AppRoad, CoinsOfTheShippedLevelsAreBookedOnceAndCarriedIntoTheNextRun) {
  const fs::path shipped = fs::path(DP_SOURCE_DIR) / "assets";
  GameRun run1 = RunDiscpass({"--headless", "--autoplay", "--fixed-dt", "0.05", "--seed", "3", "--frames", "1200",
                              "--assets", shipped.string(), "--data-dir", data_.string()},
                             root_ / "autoplay.log");
  ASSERT_EQ(run1.exit_code, 0) << run1.log;
  const std::vector<Event> events = ReadAnalytics(data_ / "analytics.jsonl");
  const int stored = StoredSetting(data_ / "settings.db", "TotalCoins");
  ASSERT_GE(events.size(), 3u) << "the autoplay did not finish the first level in 60 s";
  EXPECT_EQ(events[0], (Event{"LevelStarted", 1, 0}));
  EXPECT_TRUE(events[1].name == "LevelComplete" || events[1].name == "LevelFailed") << events[1];
  EXPECT_GT(stored, 0) << "no coin label booked its coins";
  // The next start's score is the total with every label of the level arrived: never less than
  // at the result, never more than the store.
  int last_score = 0;
  for (const Event& e : events) {
    EXPECT_GE(e.score, last_score) << e;
    last_score = e.score;
  }
  EXPECT_LE(last_score, stored);

  // The first level's own count, as the autoplay reads it from the game manager, is exactly what
  // reached the store by the next start.
  std::ifstream out(root_ / "autoplay.log");
  std::string first_line;
  for (std::string line; std::getline(out, line);)
    if (line.rfind("level 1 ", 0) == 0) first_line = line;
  const size_t at = first_line.find(" coins=");
  if (first_line.find(": win ") != std::string::npos && at != std::string::npos && events[2].name == "LevelStarted") {
    EXPECT_EQ(events[2].score, std::stoi(first_line.substr(at + 7))) << first_line;
  }

  fs::remove(data_ / "analytics.jsonl");
  GameRun run2 = PlayWith(shipped, "after-autoplay", "1.0 click Canvas/MainMenu/PlayButton/Face\n1.5 quit\n", 3);
  ASSERT_EQ(run2.exit_code, 0) << run2.log;
  EXPECT_EQ(ReadAnalytics(data_ / "analytics.jsonl"), (std::vector<Event>{{"LevelStarted", 1, stored}}))
      << "level progress is not kept between runs; the coins are";
}

// A scene with a bad value is refused with one message naming the file, the object and the field;
// the game goes on (with nothing loaded) instead of crashing.
TEST_F(AppRoad, ASceneWithABadFieldIsReportedByFileObjectAndFieldOnAnErrorCard) {
  const fs::path broken = root_ / "broken-assets";
  fs::create_directories(broken / "scenes");
  fs::create_directories(broken / "prefabs");
  std::ofstream(broken / "project.json")
      << R"({"version": 1, "tags": ["Level", "MainCamera"], "scenes": ["scenes/Startup.json", "scenes/Broken.json"]})";
  std::ofstream(broken / "scenes/Startup.json") << R"({"objects": [{"name": "SceneManager", "components": [{"type": "CSceneManagerBase"}]}]})";
  std::ofstream(broken / "scenes/Broken.json") << R"({"objects": [{"prefab": "prefabs/app/GameRig.json", "overrides": {"App": {"components": [
      {"type": "CProductSpecificGamePlayUI", "fields": {"FailEmojiCamDistaceMeter": "far"}}]}}}]})";
  const fs::path game = fs::path(DP_SOURCE_DIR) / "assets";
  fs::create_symlink(game / "prefabs/app", broken / "prefabs/app");
  fs::create_symlink(game / "prefabs/ui", broken / "prefabs/ui");
  fs::create_directory_symlink(game / "Resources", broken / "Resources");

  // The player sees a card naming the scene, not an empty world, and the run ends with an error.
  GameRun run = PlayWith(broken, "broken", "0.5 screenshot " + Shot("broken") + "\n1.0 quit\n", 1);
  EXPECT_EQ(run.exit_code, 1) << run.log;
  EXPECT_NE(run.log.find("scene 'Broken' failed to load: scenes/Broken.json: object 'GameRig/App', field "
                         "'CProductSpecificGamePlayUI.FailEmojiCamDistaceMeter'"),
            std::string::npos)
      << run.log;
  ExpectShown("broken", {{"the red error card", 540, 1300, 0xC7384A}, {"the dimmed screen", 40, 40, 0x202330}});
}

// ---- the disc-skin shop ----

// Coins earned in play buy a skin in the shop and dress the discs: the autoplay wins Level01 of
// the shipped scenes, then the repository's own screenshot script (docs/scripts/skin-shop.txt, its
// pictures taken here instead of into docs/images) opens the shop, finds a skin too dear (its BUY
// cannot be pressed), buys and selects an affordable one and plays a throw with it.
TEST_F(AppRoad, CoinsEarnedInPlayBuyASkinThatDressesTheDiscs) {
  const fs::path shipped = fs::path(DP_SOURCE_DIR) / "assets";
  GameRun earn = RunDiscpass({"--headless", "--autoplay", "--fixed-dt", "0.05", "--seed", "1", "--frames", "560",
                              "--assets", shipped.string(), "--data-dir", data_.string()},
                             root_ / "earn.log");
  ASSERT_EQ(earn.exit_code, 0) << earn.log;
  const int earned = StoredSetting(data_ / "settings.db", "TotalCoins");
  ASSERT_GE(earned, 700) << "the first level did not pay for the skin";

  std::ifstream in(fs::path(DP_SOURCE_DIR) / "docs/scripts/skin-shop.txt");
  std::stringstream script;
  for (std::string line; std::getline(in, line);) {
    if (size_t at = line.find("docs/images/"); at != std::string::npos) line.replace(at, 12, shots_.string() + "/");
    script << line << "\n";
  }
  ASSERT_NE(script.str().find(" click "), std::string::npos) << "no script read";
  GameRun run = PlayWith(shipped, "skin-shop", script.str(), 1);
  ASSERT_EQ(run.exit_code, 0) << run.log;
  EXPECT_EQ(run.log.find("error"), std::string::npos) << run.log;

  EXPECT_EQ(StoredSetting(data_ / "settings.db", "OwnedSkin7"), 1) << "Polka bought";
  EXPECT_EQ(StoredSetting(data_ / "settings.db", "SelectedSkin"), 7);
  EXPECT_EQ(StoredSetting(data_ / "settings.db", "OwnedSkin10"), -1) << "Starry was too dear";
  const int left = StoredSetting(data_ / "settings.db", "TotalCoins");
  // The throw may pass (up to 250 for a Great) and pick up a coin or two: all of that is kept,
  // though the run quits before the labels reach the counter.
  EXPECT_GE(left, earned - 700);
  EXPECT_LE(left, earned - 700 + 300);
  EXPECT_EQ((left - (earned - 700)) % 10, 0);

  constexpr Probe kHint{"the orange new-skin hint", 1070, 1620, 0xFF9F1C};
  constexpr Probe kBuy{"the green BUY button", 245, 128, 0x34C759};
  constexpr Probe kIdle{"the grey action button", 245, 128, 0x8C96B8};
  ExpectShown("skin-menu", {kHint, kPlayButton});
  ExpectShown("skin-shop-locked", {kIdle}, {kPlayButton});
  ExpectShown("skin-shop-affordable", {kBuy});
  ExpectShown("skin-shop-selected", {kIdle});
  // The thrower's selection ring wears a light shade of the skin's blue.
  Picture level(Shot("skin-level"));
  ASSERT_TRUE(level.Loaded());
  const Rgb ring = level.At(540 + 142, 483);
  EXPECT_GT(ring.b, ring.r + 30) << "the ring is not blue: " << ring;
}

// ---- the first-launch tutorial and the bonus round's intro ----

// Pixels of the reference layout's box (x0..x1, y0..y1, y up) within `tolerance` of `color`.
int CountNear(const Picture& pic, float x0, float y0, float x1, float y1, Rgb color, int tolerance = 40) {
  int n = 0;
  for (float y = y0; y < y1; y += 3.0f)
    for (float x = x0; x < x1; x += 3.0f) n += Near(pic.At(x, y), color, tolerance) ? 1 : 0;
  return n;
}
// Pixels of the box that differ between two pictures.
int CountDifferent(const Picture& a, const Picture& b, float x0, float y0, float x1, float y1) {
  int n = 0;
  for (float y = y0; y < y1; y += 3.0f)
    for (float x = x0; x < x1; x += 3.0f) n += Near(a.At(x, y), b.At(x, y), 30) ? 0 : 1;
  return n;
}
// The gold ring the tutorial lays under the rear disc, which stands at the screen's (540, 480).
constexpr Probe kTutorialRing{"the tutorial's gold ring under the rear disc", 0, 0, 0xFFD23A};

class FirstLaunch : public AppRoad {
 protected:
  GameRun PlayShipped(const std::string& name, const std::string& script, const std::vector<std::string>& extra = {}) {
    const fs::path script_file = root_ / (name + ".txt");
    std::ofstream(script_file) << script;
    std::vector<std::string> args = {"--headless", "--fixed-dt", "0.05", "--seed", "1", "--keep-log", "--screen",
                                     std::to_string(kScreenW) + "x" + std::to_string(kScreenH), "--assets",
                                     (fs::path(DP_SOURCE_DIR) / "assets").string(), "--data-dir", data_.string(),
                                     "--input-script", script_file.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunDiscpass(args, root_ / (name + ".log"));
  }
  int RingPixels(const std::string& shot) {
    Picture pic(Shot(shot));
    EXPECT_TRUE(pic.Loaded()) << "no screenshot " << Shot(shot);
    return pic.Loaded() ? CountNear(pic, 300, 230, 780, 730, Hex(kTutorialRing.color)) : 0;
  }
  static bool Says(const GameRun& run, const std::string& line) { return run.log.find(line) != std::string::npos; }
};

// A fresh data folder plays the tutorial when play starts; the first press ends it and stores it
// as seen, so the next launch plays without it; the menu's hand button brings it back at once.
TEST_F(FirstLaunch, PlaysOnceStopsAtTheFirstPressAndCanBeReplayedFromTheMenu) {
  std::ostringstream first;
  // The camera flies over the course for the level's first two seconds; the tutorial follows it.
  first << "1.0 click Canvas/MainMenu/PlayButton/Face\n"
        << "4.0 screenshot " << Shot("tutorial") << "\n"
        << "4.5 press 20 120\n4.55 release\n"
        << "5.0 screenshot " << Shot("after-press") << "\n"
        << "5.1 quit\n";
  GameRun run1 = PlayShipped("first", first.str());
  ASSERT_EQ(run1.exit_code, 0) << run1.log;
  EXPECT_TRUE(Says(run1, "first-launch tutorial: shown on 'Scene01/Level01/FirstLaunchTutorial'")) << run1.log;
  EXPECT_TRUE(Says(run1, "first-launch tutorial: ended by the first press")) << run1.log;
  EXPECT_EQ(StoredSetting(data_ / "settings.db", "TutorialSeen"), 1);
  EXPECT_GT(RingPixels("tutorial"), 60) << kTutorialRing.what;
  EXPECT_EQ(RingPixels("after-press"), 0);

  std::ostringstream second;
  second << "1.0 click Canvas/MainMenu/PlayButton/Face\n"
         << "4.0 screenshot " << Shot("second") << "\n"
         << "4.1 quit\n";
  GameRun run2 = PlayShipped("second", second.str());
  ASSERT_EQ(run2.exit_code, 0) << run2.log;
  EXPECT_FALSE(Says(run2, "first-launch tutorial: shown")) << run2.log;
  EXPECT_EQ(RingPixels("second"), 0);

  std::ostringstream third;
  third << "1.0 click Canvas/MainMenu/TutorialButton/Face\n"
        << "4.0 screenshot " << Shot("replayed") << "\n"
        << "4.1 quit\n";
  GameRun run3 = PlayShipped("third", third.str());
  ASSERT_EQ(run3.exit_code, 0) << run3.log;
  EXPECT_TRUE(Says(run3, "first-launch tutorial: replay asked for")) << run3.log;
  EXPECT_TRUE(Says(run3, "first-launch tutorial: shown")) << run3.log;
  EXPECT_GT(RingPixels("replayed"), 60);
  EXPECT_EQ(StoredSetting(data_ / "settings.db", "TutorialSeen"), 0) << "not pressed yet: it plays again next time";
  EXPECT_EQ(run3.log.find("error"), std::string::npos) << run3.log;
}

// A shipped run ignores the development chords: coins and the stored data stay as they were.
// Only --debug-keys lets them work.
TEST_F(FirstLaunch, TheDebugChordsChangeNothingWithoutDebugKeys) {
  GameRun first = PlayShipped("before", "0.3 quit\n");
  ASSERT_EQ(first.exit_code, 0) << first.log;
  const int coins = StoredSetting(data_ / "settings.db", "TotalCoins");
  const std::string chords =
      "0.2 key-down Left Shift\n0.2 key-down C\n0.3 key-up C\n0.3 key-up Left Shift\n"
      "0.4 key-down N\n0.5 key-up N\n"
      "0.6 key-down Left GUI\n0.6 key-down Left Shift\n0.6 key-down D\n0.7 key-up D\n0.7 key-up Left Shift\n"
      "0.7 key-up Left GUI\n0.8 quit\n";
  GameRun plain = PlayShipped("plain", chords);
  ASSERT_EQ(plain.exit_code, 0) << plain.log;
  EXPECT_EQ(StoredSetting(data_ / "settings.db", "TotalCoins"), coins);
  EXPECT_EQ(StoredSetting(data_ / "settings.db", "IsInit"), 1);
  EXPECT_FALSE(Says(plain, "All Keys Deleted")) << plain.log;

  GameRun debug = PlayShipped("debug", "0.2 key-down Left Shift\n0.2 key-down C\n0.3 key-up C\n0.3 key-up Left Shift\n"
                                       "0.4 quit\n", {"--debug-keys"});
  ASSERT_EQ(debug.exit_code, 0) << debug.log;
  EXPECT_EQ(StoredSetting(data_ / "settings.db", "TotalCoins"), coins + 10000);
}

// --show-touches draws the hand where the pointer is: a fist while it is held down and dragged.
TEST_F(FirstLaunch, ShowTouchesDrawsTheHandWhereThePointerIsHeld) {
  // Screen pixels of the 360 x 640 run: pressed low on the left, dragged up the left edge.
  const std::string script = "1.0 click Canvas/MainMenu/PlayButton/Face\n2.0 press 60 100\n2.1 move 60 140\n"
                             "2.2 move 60 180\n2.3 screenshot " + Shot("touches") + "\n2.4 release\n2.5 quit\n";
  GameRun with = PlayShipped("touches", script, {"--show-touches"});
  ASSERT_EQ(with.exit_code, 0) << with.log;
  fs::rename(Shot("touches"), Shot("touches-shown"));
  GameRun without = PlayShipped("no-touches", script);
  ASSERT_EQ(without.exit_code, 0) << without.log;
  Picture shown(Shot("touches-shown")), plain(Shot("touches"));
  ASSERT_TRUE(shown.Loaded());
  ASSERT_TRUE(plain.Loaded());
  // Around the pointer at (180, 540) of the reference layout: the fist's skin and outline.
  EXPECT_GT(CountDifferent(shown, plain, 60, 360, 330, 700), 150);
  EXPECT_LT(CountDifferent(shown, plain, 600, 900, 1000, 1500), 10) << "and nothing elsewhere";
}

// The trigger on the level's camera target: the autoplay plays Level01, and between its start and
// its win "Halfway!" is put up once.
TEST_F(FirstLaunch, HalfwayIsShownOnceInALevel) {
  GameRun run = RunDiscpass({"--headless", "--autoplay", "--fixed-dt", "0.02", "--seed", "1", "--frames", "1150", "--keep-log",
                             "--assets", (fs::path(DP_SOURCE_DIR) / "assets").string(), "--data-dir", data_.string()},
                            root_ / "halfway.log");
  ASSERT_EQ(run.exit_code, 0) << run.log;
  const size_t start = run.log.find("OnLevelStarted Level: 1 ");
  const size_t won = run.log.find("OnLevelCompleted Level: 1 ");
  ASSERT_NE(start, std::string::npos) << run.log;
  ASSERT_NE(won, std::string::npos) << "Level01 not won in 23 s";
  const std::string level = run.log.substr(start, won - start);
  const size_t first = level.find("banner: Halfway!");
  ASSERT_NE(first, std::string::npos) << level;
  EXPECT_EQ(level.find("banner: Halfway!", first + 1), std::string::npos) << "once";
}

// The intro of the bonus round is started by an event trigger in Level09's own data: played in a
// scene of Level09 alone, its title is on the screen; with the trigger's moment moved to the
// level's destruction, the same run shows nothing there.
TEST_F(AppRoad, TheBonusRoundsIntroStartsFromItsLevelData) {
  const fs::path game = fs::path(DP_SOURCE_DIR) / "assets";
  const nlohmann::json level = nlohmann::json::parse(std::ifstream(game / "prefabs/levels/Scene02.json"));
  // The same level with every event trigger's moment moved to its destruction.
  nlohmann::json unwired = level;
  int triggers = 0;
  std::function<void(nlohmann::json&)> unwire = [&](nlohmann::json& j) {
    if (j.is_object() && j.value("type", "") == "CEventTriggerEvent") {
      j["fields"]["ExecuteOn"] = "Destroyed";
      ++triggers;
    }
    if (j.is_object() || j.is_array())
      for (auto& child : j) unwire(child);
  };
  unwire(unwired);
  ASSERT_EQ(triggers, 1) << "Level09's intro trigger";

  auto assets_with = [&](const std::string& name, const std::string& level_json) {
    const fs::path dir = root_ / name;
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "prefabs/levels");
    nlohmann::json project = nlohmann::json::parse(std::ifstream(game / "project.json"));
    project["scenes"] = {"scenes/Startup.json", "scenes/Bonus.json"};
    std::ofstream(dir / "project.json") << project.dump();
    fs::create_symlink(game / "scenes/Startup.json", dir / "scenes/Startup.json");
    std::ofstream(dir / "scenes/Bonus.json") << R"({"objects": [{"prefab": "prefabs/app/GameRig.json"},
        {"prefab": "prefabs/levels/Scene02.json", "overrides": {"Level06": {"active": false},
         "Level07": {"active": false}, "Level08": {"active": false}}}]})";
    for (const char* sub : {"app", "ui", "disc", "guidance"}) fs::create_symlink(game / "prefabs" / sub, dir / "prefabs" / sub);
    std::ofstream(dir / "prefabs/levels/Scene02.json") << level_json;
    fs::create_directory_symlink(game / "Resources", dir / "Resources");
    fs::create_directory_symlink(game / "tutorials", dir / "tutorials");
    return dir;
  };
  // The intro waits out the camera's fly-over of the course (2 s from the start).
  const std::string script = "1.0 click Canvas/MainMenu/PlayButton/Face\n4.2 screenshot " + Shot("intro") +
                             "\n4.3 quit\n";
  GameRun with = PlayWith(assets_with("bonus", level.dump()), "bonus", script, 1);
  ASSERT_EQ(with.exit_code, 0) << with.log;
  fs::rename(Shot("intro"), Shot("intro-wired"));
  GameRun without = PlayWith(assets_with("bonus-unwired", unwired.dump()), "bonus-unwired", script, 1);
  ASSERT_EQ(without.exit_code, 0) << without.log;
  EXPECT_EQ(with.log.find("failed to load"), std::string::npos) << with.log;

  Picture wired(Shot("intro-wired")), plain(Shot("intro"));
  ASSERT_TRUE(wired.Loaded());
  ASSERT_TRUE(plain.Loaded());
  // The title, "Bonus round: misses are free", across the upper middle of the screen.
  EXPECT_GT(CountDifferent(wired, plain, 60, 1250, 1020, 1460), 300);
  // Below it the two runs are the same scene.
  EXPECT_LT(CountDifferent(wired, plain, 60, 300, 700, 900), 20);
}

}  // namespace

// The menu stands over a live scene of the game: a course seen through a drifting camera (two
// moments of the menu differ behind the interface, which itself stays put), with a camera from
// the very first frame; PLAY hands the view to the level's own rig.
TEST_F(AppRoad, TheMenuShowsALiveCourseAndPlayHandsTheViewToTheLevel) {
  std::ostringstream script;
  script << "0.6 screenshot " << Shot("live-a") << "\n"
         << "3.0 screenshot " << Shot("live-b") << "\n"
         << "3.1 click Canvas/MainMenu/PlayButton/Face\n"
         << "5.0 screenshot " << Shot("live-play") << "\n"
         << "5.1 quit\n";
  GameRun run = PlayWith(fs::path(DP_SOURCE_DIR) / "assets", "live", script.str(), 1);
  ASSERT_EQ(run.exit_code, 0) << run.log;
  EXPECT_EQ(run.log.find("no enabled camera"), std::string::npos) << run.log;
  ExpectShown("live-a", {kPlayButton, kMenuBackdrop});
  ExpectShown("live-b", {kPlayButton, kMenuBackdrop});
  ExpectShown("live-play", {kHudCoin}, {kPlayButton, kMenuBackdrop});
  Picture a(Shot("live-a")), b(Shot("live-b"));
  ASSERT_TRUE(a.Loaded() && b.Loaded());
  // Between the tagline and the play button: the scene moved there, and it is no flat colour.
  int moved = 0, samples = 0;
  Rgb first = a.At(60, 700);
  bool varied = false;
  for (float y = 620; y < 1020; y += 20)
    for (float x = 30; x < 1060; x += 30) {
      ++samples;
      if (!Near(a.At(x, y), b.At(x, y), 6)) ++moved;
      if (!Near(a.At(x, y), first, 20)) varied = true;
    }
  EXPECT_GT(moved, samples / 4) << "the menu's scene stands still";
  EXPECT_TRUE(varied) << "the menu's backdrop is one flat colour";
  // The interface over it does not move: the play button's face is the same in both.
  EXPECT_TRUE(Near(a.At(540, 430), b.At(540, 430), 2));
}
