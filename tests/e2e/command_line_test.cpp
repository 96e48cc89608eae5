#include <CLI/CLI.hpp>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

#include "app/GameMain.h"
#include "game/DiscPassGame.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/storage/DataFolderLock.h"
#include "tests/platform/storage/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::optional<int> Parse(std::vector<const char*> args, game::GameOptions& out, game::DiscPassOptions& game_out) {
  args.insert(args.begin(), "discpass");
  return game::ParseCommandLine(static_cast<int>(args.size()), args.data(), out, game::DiscPassGame(game_out));
}

// A folder of its own under the test temporary folder, empty at the start; named by the process
// too, as tests run side by side (and other checkouts' tests at the same time).
fs::path FreshDir(const std::string& name) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("discpass-cl-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// Assets whose build list is empty: a valid project with nothing to load.
fs::path EmptyProject() {
  const fs::path dir = FreshDir("empty-project");
  WriteFile(dir / "project.json", R"({"version": 1, "tags": [], "scenes": [], "fixedStep": 0.02})");
  return dir;
}

TEST(CommandLine, ReadsEveryOption) {
  game::GameOptions o;
  game::DiscPassOptions d;
  auto code = Parse({"--headless", "--frames", "120", "--fixed-dt", "0.02", "--seed", "9", "--screen", "720x1280",
                     "--data-dir", "/tmp/d", "--assets", "a", "--log-file", "/tmp/l.txt", "--keep-log", "--autoplay",
                     "--screenshot", "/tmp/s.png", "--screenshot-frame", "30", "--gles", "--sandbox"},
                    o, d);
  EXPECT_FALSE(code);
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120);
  EXPECT_DOUBLE_EQ(*o.fixed_dt, 0.02);
  EXPECT_EQ(*o.seed, 9u);
  EXPECT_EQ(o.screen_width, 720);
  EXPECT_EQ(o.screen_height, 1280);
  EXPECT_EQ(o.data_dir, "/tmp/d");
  EXPECT_EQ(o.assets_dir, "a");
  EXPECT_EQ(o.log_file, "/tmp/l.txt");
  EXPECT_TRUE(o.keep_log);
  EXPECT_TRUE(o.gles);
  EXPECT_EQ(o.screenshot, "/tmp/s.png");
  EXPECT_EQ(o.screenshot_frame, 30);
  EXPECT_TRUE(d.autoplay);
  EXPECT_TRUE(d.sandbox);
  EXPECT_FALSE(o.draws_pictures);

  // The overview needs drawn frames even headless.
  game::GameOptions p;
  game::DiscPassOptions e;
  EXPECT_FALSE(Parse({"--autoplay-overview", "/tmp/overview"}, p, e));
  EXPECT_EQ(e.autoplay_overview, "/tmp/overview");
  EXPECT_TRUE(p.draws_pictures);
}

// A bad command line is exit code 2, whatever CLI11's own code for the kind of error, and the
// message names the option.
TEST(CommandLine, RefusesBadValuesWithExitCode2) {
  testutil::TempDir dir;
  const std::string file = (dir / "plain.txt").string();
  testutil::WriteFile(file, "x");
  const std::string folder = dir.Path().string();
  const std::vector<std::vector<std::string>> bad = {
      {"--screen", "1080"}, {"--screen", "0x100"}, {"--screen", "100x100x3"}, {"--fixed-dt", "0"},
      {"--fixed-dt", "abc"}, {"--frames", "-3"}, {"--input-script", "/no/such/file"}, {"--no-such-flag"},
      {"stray-argument"},   {"--seed"},
      // A run that could never end, a clock that is not fixed, a seed that wraps.
      {"--frames", "99999999999999999999999"}, {"--frames", "100000001"}, {"--screenshot-frame", "1e9"},
      {"--fixed-dt", "nan"}, {"--fixed-dt", "inf"}, {"--fixed-dt", "1e-300"},
      {"--seed", "-1"}, {"--seed", "18446744073709551616"}, {"--seed", "+5"}, {"--seed", "0x10"},
      // Pictures that could not be written, and flags that contradict each other.
      {"--screenshot", "/no/such/folder/shot.png"}, {"--screenshot", folder},
      {"--autoplay-overview", file}, {"--autoplay-overview", file + "/below"},
      {"--autoplay", "--autoplay-overview", folder},
  };
  for (const auto& words : bad) {
    std::vector<const char*> args;
    for (const std::string& w : words) args.push_back(w.c_str());
    game::GameOptions o;
    game::DiscPassOptions d;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    auto code = Parse(args, o, d);
    const std::string err = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(code) << words[0] << " " << words.back();
    EXPECT_EQ(*code, game::kExitBadStart) << words[0] << " " << words.back();
    const std::string named = words.size() > 2 ? "--autoplay" : words[0].rfind("--", 0) == 0 ? words[0] : "";
    EXPECT_NE(err.find(named), std::string::npos) << err;
  }
}

TEST(CommandLine, TakesTheEdgesOfEveryRange) {
  game::GameOptions o;
  game::DiscPassOptions d;
  EXPECT_FALSE(Parse({"--seed", "18446744073709551615", "--frames", "100000000", "--fixed-dt", "0.0001"}, o, d));
  EXPECT_EQ(*o.seed, 18446744073709551615u);
  EXPECT_EQ(o.frames, 100000000);
  EXPECT_DOUBLE_EQ(*o.fixed_dt, 0.0001);
  game::GameOptions zero;
  EXPECT_FALSE(Parse({"--seed", "0", "--frames", "0", "--fixed-dt", "1"}, zero, d));
  EXPECT_EQ(*zero.seed, 0u);
}

TEST(CommandLine, VersionAndHelpEndTheProgramNormally) {
  game::GameOptions o;
  game::DiscPassOptions d;
  testing::internal::CaptureStdout();
  auto code = Parse({"--version"}, o, d);
  std::string out = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, 0);
  EXPECT_EQ(out, std::string("discpass ") + DP_PROJECT_VERSION + "\n");

  testing::internal::CaptureStdout();
  code = Parse({"--help"}, o, d);
  out = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, 0);
  EXPECT_NE(out.find("--gles"), std::string::npos) << out;
  EXPECT_NE(out.find("--autoplay"), std::string::npos) << out;  // the game's own options beside the framework's
}

// Every exit code docs/command-line.md lists, from the program's own start-up (in this process).
TEST(ExitCodes, AreTheDocumentedOnes) {
  const fs::path empty = EmptyProject();
  const fs::path broken = FreshDir("broken-project");
  WriteFile(broken / "project.json", R"({"version": 1, "scenes": [)");
  const fs::path scripts = FreshDir("scripts");
  WriteFile(scripts / "bad.txt", "0.1 press 540 300\n0.2 jump 1 2\n");
  WriteFile(scripts / "fails.txt", "0.1 click Canvas/No/Such/Button\n");
  const fs::path data_file = scripts / "not-a-folder";
  WriteFile(data_file, "a file where the data folder should be");
  const std::string data = FreshDir("data").string();
  const std::string e = empty.string();

  struct Case {
    std::vector<std::string> args;
    int code;
    std::string says;  // part of what stderr (or the diagnostics) say
  };
  const std::vector<Case> cases = {
      {{"--headless", "--frames", "3", "--assets", e}, 0, ""},
      {{"--version"}, 0, ""},
      {{"--no-such-flag"}, 2, "--no-such-flag"},
      {{"--frames", "-3"}, 2, "--frames"},
      {{"--headless", "--assets", "/no/such/assets"}, 2, "no assets at '/no/such/assets' (no project.json there)"},
      {{"--headless", "--assets", broken.string()}, 2, "project.json"},
      {{"--headless", "--assets", e, "--input-script", (scripts / "bad.txt").string()}, 2, "bad.txt:2:"},
      {{"--headless", "--assets", e, "--log-file", "/no/such/folder/log.txt"}, 2, "/no/such/folder/log.txt"},
      {{"--headless", "--assets", e, "--autoplay-overview", (data_file / "pictures").string()}, 2, "--autoplay-overview"},
      {{"--headless", "--fixed-dt", "0.05", "--assets", e, "--input-script", (scripts / "fails.txt").string()}, 1,
       "fails.txt:1:"},
      {{"--headless", "--fixed-dt", "0.5", "--assets", e, "--autoplay"}, 1, "autoplay: no game to play"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"discpass"};
    if (std::find(c.args.begin(), c.args.end(), "--data-dir") == c.args.end()) args.insert(args.end(), {"--data-dir", data});
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    game::DiscPassOptions d;
    platform::ScopedLogCapture log;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const int code = game::Main(static_cast<int>(argv.size()), argv.data(), game::DiscPassGame(d));
    const std::string err = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    std::string said = err;
    for (const std::string& m : log.Sink().Messages(platform::LogChannel::Diagnostics)) said += m + "\n";
    EXPECT_EQ(code, c.code) << c.args[0] << " ... " << c.args.back() << "\n" << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << "expected '" << c.says << "' in:\n" << said;
  }
}

// Without --assets the game looks next to the executable, then in the prefix it is installed in
// (found from where the executable is), then in the configured install prefix; the first folder
// that holds a project.json wins. --assets names the one folder to use.
TEST(FindAssets, LooksNextToTheProgramThenInThePrefixes) {
  const fs::path prefix = FreshDir("prefix");
  game::GameSetup setup;
  setup.name = "findassets-test-game";  // nothing of that name next to the test program
  setup.install_prefix = prefix.string();
  game::GameOptions options;
  std::vector<fs::path> looked_in;
  EXPECT_FALSE(game::FindAssets(options, setup, &looked_in));
  ASSERT_EQ(looked_in.size(), 3u);
  const fs::path exe_dir = fs::path(DP_DISCPASS_EXE).parent_path().parent_path() / "tests";
  EXPECT_EQ(looked_in[0], exe_dir / "assets");
  EXPECT_EQ(looked_in[1], (exe_dir / ".." / "share" / setup.name).lexically_normal());
  EXPECT_EQ(looked_in[2], prefix / "share" / setup.name);

  WriteFile(prefix / "share" / setup.name / "project.json", "{}");
  EXPECT_EQ(game::FindAssets(options, setup), prefix / "share" / setup.name);

  options.assets_dir = EmptyProject().string();
  EXPECT_EQ(game::FindAssets(options, setup, &looked_in), fs::path(options.assets_dir));
  EXPECT_EQ(looked_in.size(), 1u);
  options.assets_dir = (prefix / "nothing-here").string();
  EXPECT_FALSE(game::FindAssets(options, setup));
}

// The real program started from a folder that is not the source tree finds its assets next to
// itself (the build tree links them there, as an installed prefix has them in share/discpass).
TEST(FindAssets, TheProgramRunsFromAnyFolder) {
  const fs::path elsewhere = FreshDir("elsewhere");
  const std::string cmd = "cd '" + elsewhere.string() + "' && ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen '" +
                          DP_DISCPASS_EXE + "' --headless --frames 5 --fixed-dt 0.02 --data-dir '" +
                          (elsewhere / "data").string() + "' 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_TRUE(p);
  std::string out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  const int status = pclose(p);
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << out;
  const std::string assets = (fs::path(DP_DISCPASS_EXE).parent_path() / "assets").string();
  EXPECT_NE(out.find("diag info: assets: '" + assets + "'"), std::string::npos) << out;
  EXPECT_EQ(out.find("failed to load"), std::string::npos) << out;
}

// Another game over the entry point: its name in --version and messages, its own option parsed
// beside the framework's, its start hook's system run and then removed, the run ended by it.
TEST(EntryPoint, AGameBringsItsOwnNameOptionsAndSystems) {
  struct Counter final : platform::FrameSystem {
    int frames = 0;
    bool* gone;
    explicit Counter(bool* g) : gone(g) {}
    ~Counter() override { *gone = true; }
    void EndFrame(platform::World& world) override {
      if (++frames == 7) world.RequestQuit();
    }
  };
  int stop_after = 0;
  bool gone = false;
  Counter* counter = nullptr;
  game::GameSetup setup;
  setup.name = "other-game";
  setup.version = "3.1.4";
  setup.add_options = [&](CLI::App& app, game::GameOptions&) { app.add_option("--stop-after", stop_after); };
  setup.start = [&](game::GameRun& run) -> std::optional<int> {
    if (stop_after == 0) {
      std::fprintf(stderr, "other-game: --stop-after is needed\n");
      return game::kExitBadStart;
    }
    counter = static_cast<Counter*>(&run.AddSystem(std::make_unique<Counter>(&gone)));
    run.SetEndsByItself();
    return std::nullopt;
  };
  auto main_with = [&](std::vector<const char*> args) {
    args.insert(args.begin(), "other-game");
    return game::Main(static_cast<int>(args.size()), args.data(), setup);
  };

  testing::internal::CaptureStdout();
  EXPECT_EQ(main_with({"--version"}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "other-game 3.1.4\n");

  const std::string e = EmptyProject().string();
  const std::string data = FreshDir("other-data").string();
  testing::internal::CaptureStderr();
  EXPECT_EQ(main_with({"--headless", "--assets", e.c_str(), "--data-dir", data.c_str()}), game::kExitBadStart);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("other-game: --stop-after is needed"), std::string::npos);

  testing::internal::CaptureStderr();
  EXPECT_EQ(main_with({"--assets", "/no/such/folder"}), game::kExitBadStart);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("other-game: no assets at '/no/such/folder'"), std::string::npos);

  platform::ScopedLogCapture log;
  // Headless without --frames would be 600 frames; the game's system ends the run at its 7th.
  EXPECT_EQ(main_with({"--headless", "--fixed-dt", "0.02", "--stop-after", "7", "--assets", e.c_str(),
                       "--data-dir", data.c_str()}),
            0);
  EXPECT_EQ(stop_after, 7);
  ASSERT_TRUE(counter);
  EXPECT_TRUE(gone);
  EXPECT_EQ(platform::Time::FrameCount(), 6);
}

TEST(HeadlessRun, RunsTheRequestedFramesDeterministically) {
  game::GameOptions o;
  o.headless = true;
  o.frames = 120;
  o.fixed_dt = 0.02;
  o.seed = 3;
  o.assets_dir = EmptyProject().string();
  o.data_dir = FreshDir("frames-data").string();
  platform::ScopedLogCapture log;
  game::DiscPassOptions d;
  EXPECT_EQ(game::RunGame(o, game::DiscPassGame(d)), 0);
  EXPECT_EQ(platform::Time::FrameCount(), 119);
  EXPECT_NEAR(platform::Time::Now(), 2.38f, 1e-5f);
  EXPECT_TRUE(log.Sink().Contains("the build list is empty: running an empty world"));
}

TEST(HeadlessRun, AScriptDrivesInputAndQuits) {
  const std::string path = (FreshDir("script") / "script.txt").string();
  {
    std::ofstream f(path);
    f << "# press, drag and quit\n0.1 press 540 300\n0.2 move 540 100\n0.3 release\n0.5 quit\n";
  }
  game::GameOptions o;
  o.headless = true;
  o.fixed_dt = 0.02;
  o.input_script = path;
  o.assets_dir = EmptyProject().string();
  o.data_dir = FreshDir("script-data").string();
  platform::ScopedLogCapture log;
  game::DiscPassOptions d;
  EXPECT_EQ(game::RunGame(o, game::DiscPassGame(d)), 0);
  EXPECT_NEAR(platform::Time::Now(), 0.5f, 1e-5f);
}

// A second game on one data folder would keep its own total in memory and overwrite the first
// one's coins: it is told the folder is in use and does not start.
TEST(HeadlessRun, ASecondGameOnTheSameDataFolderDoesNotStart) {
  const fs::path data = FreshDir("shared-data");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t first = fork();
  if (first == 0) {
    platform::DataFolderLock* lock = new platform::DataFolderLock(data);  // the running game's
    const char ok = lock->Held() ? 'y' : 'n';
    if (write(ready[1], &ok, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');
  game::GameOptions o;
  o.headless = true;
  o.frames = 3;
  o.data_dir = data.string();
  o.assets_dir = EmptyProject().string();
  game::DiscPassOptions d;
  testing::internal::CaptureStderr();
  const int code = game::RunGame(o, game::DiscPassGame(d));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, game::kExitBadStart);
  EXPECT_NE(err.find("is in use by another running game (process " + std::to_string(first) + ")"), std::string::npos)
      << err;
  EXPECT_FALSE(fs::exists(data / "settings.db")) << "the second game touched the store";
  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);
  // The first one gone (even killed), the folder is free again.
  o.frames = 1;
  platform::ScopedLogCapture log;
  EXPECT_EQ(game::RunGame(o, game::DiscPassGame(d)), 0);
}

}  // namespace
