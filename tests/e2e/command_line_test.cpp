#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "game/Game.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/storage/DataFolderLock.h"
#include "tests/platform/storage/TempDir.h"

namespace {

std::optional<int> Parse(std::vector<const char*> args, game::GameOptions& out) {
  args.insert(args.begin(), "discpass");
  return game::ParseCommandLine(static_cast<int>(args.size()), args.data(), out);
}

TEST(CommandLine, ReadsEveryOption) {
  game::GameOptions o;
  auto code = Parse({"--headless", "--frames", "120", "--fixed-dt", "0.02", "--seed", "9", "--screen", "720x1280",
                     "--data-dir", "/tmp/d", "--assets", "a", "--log-file", "/tmp/l.txt", "--keep-log", "--autoplay",
                     "--screenshot", "/tmp/s.png", "--screenshot-frame", "30"},
                    o);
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
  EXPECT_TRUE(o.autoplay);
  EXPECT_EQ(o.screenshot, "/tmp/s.png");
  EXPECT_EQ(o.screenshot_frame, 30);
}

TEST(CommandLine, RefusesBadValuesAsABadCommandLine) {
  testutil::TempDir dir;
  const std::string file = (dir / "plain.txt").string();
  testutil::WriteFile(file, "x");
  const std::string folder = dir.Path().string();
  const std::vector<std::vector<std::string>> bad = {
      {"--screen", "1080"}, {"--screen", "0x100"}, {"--screen", "100x100x3"}, {"--fixed-dt", "0"},
      {"--fixed-dt", "abc"}, {"--frames", "-3"}, {"--input-script", "/no/such/file"}, {"--no-such-flag"},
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
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    auto code = Parse(args, o);
    const std::string err = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(code) << words[0] << " " << words.back();
    EXPECT_EQ(*code, 2) << words[0] << " " << words.back();
    EXPECT_NE(err.find(words.size() > 2 ? "--autoplay" : words[0]), std::string::npos) << err;
  }
}

TEST(CommandLine, TakesTheEdgesOfEveryRange) {
  game::GameOptions o;
  EXPECT_FALSE(Parse({"--seed", "18446744073709551615", "--frames", "100000000", "--fixed-dt", "0.0001"}, o));
  EXPECT_EQ(*o.seed, 18446744073709551615u);
  EXPECT_EQ(o.frames, 100000000);
  EXPECT_DOUBLE_EQ(*o.fixed_dt, 0.0001);
  game::GameOptions zero;
  EXPECT_FALSE(Parse({"--seed", "0", "--frames", "0", "--fixed-dt", "1"}, zero));
  EXPECT_EQ(*zero.seed, 0u);
}

// A folder of the autoplay's pictures that is a file was an uncaught exception (exit 134); the
// game itself now says so and stops with the documented code.
TEST(CommandLine, AnOverviewFolderThatIsAFileStopsTheStartWithCodeTwo) {
  testutil::TempDir dir;
  testutil::WriteFile(dir / "plain.txt", "x");
  const std::string cmd = std::string("'") + DP_DISCPASS_EXE + "' --headless --data-dir '" + (dir / "data").string() +
                          "' --autoplay-overview '" + (dir / "plain.txt").string() + "' > /dev/null 2> '" +
                          (dir / "err.txt").string() + "'";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(testutil::ReadFile(dir / "err.txt").find("is a file, not a folder"), std::string::npos);
}

TEST(HeadlessRun, RunsTheRequestedFramesDeterministically) {
  testutil::TempDir dir;
  game::GameOptions o;
  o.data_dir = (dir / "data").string();
  o.assets_dir = (dir / "no-assets").string();  // whatever the working folder holds
  o.headless = true;
  o.frames = 120;
  o.fixed_dt = 0.02;
  o.seed = 3;
  platform::ScopedLogCapture log;
  EXPECT_EQ(game::RunGame(o), 0);
  EXPECT_EQ(platform::Time::FrameCount(), 119);
  EXPECT_NEAR(platform::Time::Now(), 2.38f, 1e-5f);
  EXPECT_TRUE(log.Sink().Contains("the build list is empty: running an empty world"));
}

TEST(HeadlessRun, AScriptDrivesInputAndQuits) {
  testutil::TempDir dir;
  std::string path = (dir / "script.txt").string();
  {
    std::ofstream f(path);
    f << "# press, drag and quit\n0.1 press 540 300\n0.2 move 540 100\n0.3 release\n0.5 quit\n";
  }
  game::GameOptions o;
  o.headless = true;
  o.fixed_dt = 0.02;
  o.input_script = path;
  o.data_dir = (dir / "data").string();
  platform::ScopedLogCapture log;
  EXPECT_EQ(game::RunGame(o), 0);
  EXPECT_NEAR(platform::Time::Now(), 0.5f, 1e-5f);
}

TEST(HeadlessRun, AMalformedScriptStopsBeforeTheRunWithItsLine) {
  testutil::TempDir dir;
  std::string path = (dir / "bad.txt").string();
  {
    std::ofstream f(path);
    f << "0.1 press 540 300\n0.2 jump 1 2\n";
  }
  game::GameOptions o;
  o.headless = true;
  o.fixed_dt = 0.02;
  o.input_script = path;
  o.data_dir = (dir / "data").string();
  testing::internal::CaptureStderr();
  int code = game::RunGame(o);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 2);
  EXPECT_NE(err.find(path + ":2:"), std::string::npos) << err;
}

}  // namespace

namespace {

// A second game on one data folder would keep its own total in memory and overwrite the first
// one's coins: it is told the folder is in use and does not start.
TEST(HeadlessRun, ASecondGameOnTheSameDataFolderDoesNotStart) {
  testutil::TempDir dir;
  const std::filesystem::path data = dir / "data";
  std::filesystem::create_directories(data);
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
  o.assets_dir = (dir / "no-assets").string();
  testing::internal::CaptureStderr();
  const int code = game::RunGame(o);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 2);
  EXPECT_NE(err.find("is in use by another running game (process " + std::to_string(first) + ")"), std::string::npos)
      << err;
  EXPECT_FALSE(std::filesystem::exists(data / "settings.db")) << "the second game touched the store";
  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);
  // The first one gone (even killed), the folder is free again.
  o.frames = 1;
  platform::ScopedLogCapture log;
  EXPECT_EQ(game::RunGame(o), 0);
}

}  // namespace
