/*
 * Checks option parsing and the headless run from inside the test process. The parsing tests go
 * through Parse and look at the optional code it hands back: empty for options that were accepted,
 * a non-zero value for refused ones. The run tests fill GameOptions directly, call RunGame, then
 * read its return code and either the clock it leaves in platform::Time or the text it wrote.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game/Game.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace {

std::optional<int> Parse(std::vector<const char*> args, game::GameOptions& out) {
  // Takes the place of argv[0], by convention the program's name. The vector is a copy, so the
  // caller's args[0] still names the option in failure messages.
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

TEST(CommandLine, RefusesBadValues) {
  const std::vector<std::vector<const char*>> bad = {
      {"--screen", "1080"}, {"--screen", "0x100"}, {"--screen", "100x100x3"}, {"--fixed-dt", "0"},
      {"--fixed-dt", "abc"}, {"--frames", "-3"}, {"--input-script", "/no/such/file"}, {"--no-such-flag"},
  };
  for (const auto& args : bad) {
    game::GameOptions o;
    // Keeps the refusal's messages out of the test output. Both captures end before the
    // assertions, since a failed ASSERT returns at once and would leave the streams redirected.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    auto code = Parse(args, o);
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(code) << args[0];
    EXPECT_NE(*code, 0) << args[0];
  }
}

TEST(HeadlessRun, RunsTheRequestedFramesDeterministically) {
  game::GameOptions o;
  o.headless = true;
  o.frames = 120;
  o.fixed_dt = 0.02;
  o.seed = 3;
  platform::ScopedLogCapture log;
  EXPECT_EQ(game::RunGame(o), 0);
  // Frames count from 0 and the first is at time 0, so the 120th is number 119, at 119 * 0.02 =
  // 2.38 s.
  EXPECT_EQ(platform::Time::FrameCount(), 119);
  EXPECT_NEAR(platform::Time::Now(), 2.38f, 1e-5f);
  EXPECT_TRUE(log.Sink().Contains("the build list is empty: running an empty world"));
}

TEST(HeadlessRun, AScriptDrivesInputAndQuits) {
  std::string path = ::testing::TempDir() + "/discpass-e2e-script.txt";
  {
    std::ofstream f(path);
    f << "# press, drag and quit\n0.1 press 540 300\n0.2 move 540 100\n0.3 release\n0.5 quit\n";
  }
  game::GameOptions o;
  o.headless = true;
  o.fixed_dt = 0.02;
  o.input_script = path;
  platform::ScopedLogCapture log;
  EXPECT_EQ(game::RunGame(o), 0);
  // No frame limit is set here: the script's quit at 0.5 s is what ends the run.
  EXPECT_NEAR(platform::Time::Now(), 0.5f, 1e-5f);
}

TEST(HeadlessRun, AMalformedScriptStopsBeforeTheRunWithItsLine) {
  std::string path = ::testing::TempDir() + "/discpass-e2e-bad.txt";
  {
    std::ofstream f(path);
    f << "0.1 press 540 300\n0.2 jump 1 2\n";
  }
  game::GameOptions o;
  o.headless = true;
  o.fixed_dt = 0.02;
  o.input_script = path;
  testing::internal::CaptureStderr();
  int code = game::RunGame(o);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 2);
  EXPECT_NE(err.find(path + ":2:"), std::string::npos) << err;
}

}  // namespace
