// Record, replay, crash reports, the level check and hot reload, end to end: the real discpass,
// headless, each test in its own temporary folder.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GameProcess.h"

namespace {

namespace fs = std::filesystem;
using e2e::GameProcessRun;
using e2e::OwnTempPath;
using e2e::RunDiscpass;
using e2e::StoredSetting;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

const fs::path kShipped = fs::path(DP_SOURCE_DIR) / "assets";

class Replays : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = OwnTempPath(std::string("discpass-replay-") + info->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(root_);
  }
  GameProcessRun Run(const std::string& name, std::vector<std::string> args) {
    args.insert(args.begin(), {"--headless", "--assets", kShipped.string()});
    return RunDiscpass(args, root_ / (name + ".log"), root_ / (name + ".out"));
  }
  fs::path root_;
};

// The recorded run: the real clock (frames of whatever length the machine gives), the autoplay's
// pointer input (queued as a finger's would be, and caught by the recorder where the snapshot
// takes it), a picture of frame 250. The replay, without the autoplay or any script, gives the
// same analytics lines, the same stored coins and the same picture, byte for byte; cut short, it
// plays the frames it has, a torn last line left out, and pictures any of them the same.
TEST_F(Replays, ARecordedRunReplaysByteForByteAndACutOnePlaysWhatItHas) {
  const fs::path replay = root_ / "run.replay.txt";
  // A small screen: every frame is drawn offscreen for the picture, and the test stays short.
  GameProcessRun recorded = Run("recorded", {"--autoplay", "--frames", "450", "--screen", "180x320", "--data-dir", (root_ / "rec").string(),
                                             "--record", replay.string(), "--screenshot", (root_ / "rec.png").string(),
                                             "--screenshot-frame", "250"});
  ASSERT_EQ(recorded.exit_code, 0) << recorded.log;
  const std::string text = Read(replay);
  ASSERT_NE(text.find("0 replay 1\n"), std::string::npos) << text.substr(0, 400);
  // The real clock's steps differ from frame to frame, and the autoplay pressed and released.
  std::set<std::string> steps;
  std::regex step_line(R"(\n\d+ step (\S+))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), step_line); it != std::sregex_iterator(); ++it)
    steps.insert((*it)[1]);
  EXPECT_GT(steps.size(), 10u);
  EXPECT_NE(text.find(" press "), std::string::npos);
  EXPECT_NE(text.find(" release"), std::string::npos);
  EXPECT_NE(text.find("\n450 end\n"), std::string::npos);
  const int coins = StoredSetting(root_ / "rec/settings.db", "TotalCoins");
  ASSERT_GT(coins, 0) << "the recorded run earned nothing to compare";

  GameProcessRun replayed = Run("replayed", {"--replay", replay.string(), "--data-dir", (root_ / "rep").string(),
                                             "--screenshot", (root_ / "rep.png").string(), "--screenshot-frame", "250"});
  ASSERT_EQ(replayed.exit_code, 0) << replayed.log;
  EXPECT_NE(replayed.log.find("played to its end (450 frames)"), std::string::npos) << replayed.log;
  EXPECT_EQ(Read(root_ / "rep/analytics.jsonl"), Read(root_ / "rec/analytics.jsonl"));
  EXPECT_FALSE(Read(root_ / "rec/analytics.jsonl").empty());
  for (const char* key : {"TotalCoins", "IsInit", "TutorialSeen"})
    EXPECT_EQ(StoredSetting(root_ / "rep/settings.db", key), StoredSetting(root_ / "rec/settings.db", key)) << key;
  ASSERT_FALSE(Read(root_ / "rec.png").empty());
  EXPECT_TRUE(Read(root_ / "rep.png") == Read(root_ / "rec.png")) << "the replay's frame 250 is not the recorded one";

  // Cut after frame 250's entries, with half of the next line left hanging as a kill leaves it.
  const size_t cut = text.find("\n251 step ");
  ASSERT_NE(cut, std::string::npos);
  const fs::path short_replay = root_ / "cut.replay.txt";
  Write(short_replay, text.substr(0, cut + 1) + "251 st");
  GameProcessRun cut_run = Run("cut", {"--replay", short_replay.string(), "--data-dir", (root_ / "cut").string(),
                                       "--screenshot", (root_ / "cut.png").string(), "--screenshot-frame", "250"});
  ASSERT_EQ(cut_run.exit_code, 0) << cut_run.log;
  EXPECT_NE(cut_run.log.find("stops after frame 250 without its end line (cut short)"), std::string::npos)
      << cut_run.log;
  EXPECT_NE(cut_run.log.find("ran 251 frames"), std::string::npos) << cut_run.log;
  EXPECT_TRUE(Read(root_ / "cut.png") == Read(root_ / "rec.png"));
  const std::string all = Read(root_ / "rec/analytics.jsonl");
  EXPECT_EQ(all.rfind(Read(root_ / "cut/analytics.jsonl"), 0), 0u) << "the cut run's analytics are not the start of the full run's";
}

// A replay that cannot be used is refused before the first frame, naming the line.
TEST_F(Replays, AMalformedReplayIsRefusedNamingTheLine) {
  const fs::path bad = root_ / "bad.txt";
  Write(bad, "0 replay 1\n0 seed 1\n0 step 0.02\n2 step 0.02\n");
  GameProcessRun run = Run("bad", {"--replay", bad.string()});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.log.find(bad.string() + ":4: step of frame 2 after frame 0 (frames go one by one)"), std::string::npos)
      << run.log;
}

// A replay recorded by another build says so and plays on to its end.
TEST_F(Replays, AReplayOfAnotherBuildSaysSoAndPlaysOn) {
  const fs::path old = root_ / "old.txt";
  std::string text = "0 replay 1\n0 build discpass 0.8.0\n0 seed 1\n0 screen 1080 1920\n";
  for (int i = 0; i < 30; ++i) text += std::to_string(i) + " step 0.02\n";
  Write(old, text + "30 end\n");
  GameProcessRun run = Run("old", {"--replay", old.string()});
  EXPECT_EQ(run.exit_code, 0) << run.log;
  EXPECT_NE(run.log.find("replay: " + old.string() + " was recorded by discpass 0.8.0; this is discpass "),
            std::string::npos)
      << run.log;
  EXPECT_NE(run.log.find("played to its end (30 frames)"), std::string::npos) << run.log;
}

#ifndef NDEBUG
// A child crashes on purpose (F12 under the debug-only --debug-crash): it leaves a report with
// the replay of its run, the seed, the scene and level, the log's last lines and the stack; the
// next start tells of it, once; and the report's replay crashes the same way at the same frame.
TEST_F(Replays, ACrashLeavesAReportWhoseReplayCrashesTheSameWay) {
  const fs::path script = root_ / "crash.txt";
  Write(script, "0.5 press 540 960\n0.6 release\n1 key-down F12\n3 quit\n");
  const fs::path data = root_ / "data";
  GameProcessRun crashed = Run("crashed", {"--fixed-dt", "0.02", "--seed", "3", "--debug-crash", "segv",
                                           "--input-script", script.string(), "--data-dir", data.string()});
  EXPECT_EQ(crashed.exit_code, 128 + SIGSEGV) << crashed.log;
  std::vector<fs::path> reports;
  for (const auto& e : fs::directory_iterator(data / "crashes")) reports.push_back(e.path());
  ASSERT_EQ(reports.size(), 1u);
  const fs::path report = reports[0];
  EXPECT_TRUE(std::regex_match(report.filename().string(), std::regex(R"(\d{8}-\d{6})"))) << report;
  EXPECT_NE(crashed.log.find("a crash report is in '" + report.string() + "'"), std::string::npos) << crashed.log;
  const std::string what = Read(report / "report.txt");
  EXPECT_NE(what.find("crashed: SIGSEGV"), std::string::npos) << what;
  EXPECT_NE(what.find("frame 50,"), std::string::npos) << what;
  EXPECT_NE(what.find("seed 3\n"), std::string::npos) << what;
  EXPECT_NE(what.find("scene Game1 (build index 1)"), std::string::npos) << what;
  EXPECT_NE(what.find("level 1 (Level01)"), std::string::npos) << what;
  EXPECT_NE(Read(report / "log.txt").find("debug crash trigger: F12 pressed"), std::string::npos);
  EXPECT_NE(Read(report / "stack.txt").find("DebugCrashTrigger"), std::string::npos) << Read(report / "stack.txt");
  const std::string replay = Read(report / "replay.txt");
  EXPECT_NE(replay.find("\n50 key-down F12\n51 end\n"), std::string::npos) << replay;

  GameProcessRun next = Run("next", {"--frames", "2", "--data-dir", data.string()});
  EXPECT_NE(next.log.find("an earlier run crashed: its report is in '" + report.string() + "'"), std::string::npos)
      << next.log;
  EXPECT_NE(Read(report / "stack.txt").find("game::DebugCrashTrigger::AfterInput"), std::string::npos);
  GameProcessRun after = Run("after", {"--frames", "2", "--data-dir", data.string()});
  EXPECT_EQ(after.log.find("an earlier run crashed"), std::string::npos) << "told twice";

  const fs::path again = root_ / "again";
  GameProcessRun replayed = Run("replayed", {"--replay", (report / "replay.txt").string(), "--data-dir", again.string()});
  EXPECT_EQ(replayed.exit_code, 128 + SIGSEGV) << replayed.log;
  std::vector<fs::path> second;
  for (const auto& e : fs::directory_iterator(again / "crashes")) second.push_back(e.path());
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(Read(second[0] / "report.txt"), what);
  EXPECT_EQ(Read(second[0] / "replay.txt"), replay);
}
#endif

// The level check lists every fault of a folder, each naming its file, object and field, and
// exits 1; the shipped assets pass.
TEST_F(Replays, TheLevelCheckListsEveryProblem) {
  const fs::path assets = root_ / "assets";
  fs::copy(kShipped, assets, fs::copy_options::recursive);
  const auto edit = [&](const char* file, const std::string& from, const std::string& to) {
    std::string text = Read(assets / file);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << file << ": " << from;
    Write(assets / file, text.replace(at, from.size(), to));
  };
  edit("prefabs/disc/Bomb.json", R"("Radius": 0.3)", R"("Radius": "big")");
  edit("Resources/Guidance/Materials/Marker.json", R"("Fog": false)", R"("Fog": 3)");
  edit("scenes/Game2.json", R"("version": 1,)", R"("version": 1, "objekts": [],)");
  GameProcessRun run = RunDiscpass({"--check", "--assets", assets.string()}, root_ / "check.log", root_ / "check.out");
  const std::string out = Read(root_ / "check.out");
  EXPECT_EQ(run.exit_code, 1) << out << run.log;
  EXPECT_NE(out.find("prefabs/disc/Bomb.json: object 'Bomb', field 'SphereCollider.Radius': expects a number, found a string"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Resources/Guidance/Materials/Marker.json: field 'Fog': expects true or false, found an integer"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("scenes/Game2.json: field 'objekts': no such key in a scene file (objects, version)"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("check: 3 problems (checked the project file, "), std::string::npos) << out;

  GameProcessRun clean = RunDiscpass({"--check", "--assets", kShipped.string()}, root_ / "clean.log", root_ / "clean.out");
  EXPECT_EQ(clean.exit_code, 0) << Read(root_ / "clean.out") << clean.log;
  EXPECT_NE(Read(root_ / "clean.out").find("check: no problems"), std::string::npos);
}

// --watch picks up an edited level while the game runs: a bad edit is reported and the game goes
// on; the mended file is reloaded.
TEST_F(Replays, WatchReloadsAnEditedLevelAndReportsABadEdit) {
  const fs::path assets = root_ / "assets";
  fs::copy(kShipped, assets, fs::copy_options::recursive);
  const fs::path log = root_ / "watch.log";
  std::vector<std::string> args_s = {DP_DISCPASS_EXE, "--headless", "--watch", "--autoplay", "--fixed-dt", "0.02",
                                     "--assets", assets.string(), "--data-dir", (root_ / "data").string()};
  std::vector<char*> argv;
  for (std::string& a : args_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  const auto wait_for = [&](const std::string& line) {
    for (int i = 0; i < 600; ++i) {
      if (Read(log).find(line) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  };
  const fs::path bomb = assets / "prefabs/disc/Bomb.json";
  const std::string good = Read(bomb);
  std::string bad = good;
  bad.replace(bad.find(R"("Radius": 0.3)"), 13, R"("Radius": "big")");
  bool started = wait_for("watch: watching");
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  if (started) Write(bomb, bad);
  const bool refused = started && wait_for("watch: not reloaded; the level goes on as it was");
  if (refused) {
    std::string mended = good;
    mended.replace(mended.find(R"("Radius": 0.3)"), 13, R"("Radius": 0.35)");
    Write(bomb, mended);
  }
  const bool reloaded = refused && wait_for("watch: reloaded scenes/Game1.json");
  ::kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  const std::string text = Read(log);
  EXPECT_TRUE(started) << text;
  EXPECT_TRUE(refused) << text;
  EXPECT_NE(text.find("watch: prefabs/disc/Bomb.json: object 'Bomb', field 'SphereCollider.Radius': expects a number"),
            std::string::npos)
      << text;
  EXPECT_TRUE(reloaded) << text;
  EXPECT_EQ(text.find("failed to load"), std::string::npos) << text;
}

}  // namespace
