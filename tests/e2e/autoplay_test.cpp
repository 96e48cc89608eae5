// The autoplay player end to end: the real game, headless, under a fixed step and seed, played by
// pointer input through the authored levels.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "game/autoplay/Autoplay.h"

namespace {

struct GameRun {
  int exit_code = -1;
  std::vector<std::string> lines;  // stdout
};

GameRun RunAutoplay(const std::string& extra = "") {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "discpass-autoplay-test";
  std::filesystem::remove_all(data);
  const std::string cmd = std::string("cd '") + DP_SOURCE_DIR + "' && ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen '" +
                          DP_DISCPASS_EXE + "' --headless --fixed-dt 0.04 --seed 7 --autoplay --data-dir '" +
                          data.string() + "' " + extra + " 2>/dev/null";
  GameRun run;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return run;
  char buf[1024];
  while (std::fgets(buf, sizeof buf, p)) {
    std::string line(buf);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    run.lines.push_back(line);
  }
  const int status = pclose(p);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

const std::regex kLevelLine(
    R"(level (\d+) (Scene\d\d/Level\d\d): (win|fail) passes great=(\d+) verygood=(\d+) good=(\d+) missed=(\d+) coins=(\d+) time=(\d+\.\d)s)");
const std::regex kSummary(R"(autoplay: (\d+) levels, (\d+) won, (\d+) failed, coins=(\d+))");

TEST(AutoplayLine, ReadsAsDocumented) {
  game::AutoplayLevelResult r;
  r.number = 3;
  r.name = "Scene01/Level03";
  r.won = true;
  r.great = 1;
  r.very_good = 2;
  r.missed = 1;
  r.coins = 470;
  r.time_sec = 21.44;
  EXPECT_EQ(game::FormatLevelLine(r), "level 3 Scene01/Level03: win passes great=1 verygood=2 good=0 missed=1 coins=470 time=21.4s");
  r.won = false;
  EXPECT_TRUE(std::regex_match(game::FormatLevelLine(r), kLevelLine));
}

// The throw's speed is chosen from the slide it should make: the two must invert each other
// across the throw's range, and clamp outside it.
TEST(AutoplaySlide, SpeedForDistanceInvertsTheSlide) {
  for (float speed : {2.5f, 4.0f, 6.5f, 8.0f, 10.0f}) {
    const float d = game::AutoplaySystem::SlideDistance(speed);
    EXPECT_NEAR(game::AutoplaySystem::SpeedForDistance(d), speed, 1e-3f) << speed;
  }
  EXPECT_FLOAT_EQ(game::AutoplaySystem::SpeedForDistance(0.01f), 2.5f);
  EXPECT_FLOAT_EQ(game::AutoplaySystem::SpeedForDistance(100.0f), 10.0f);
  // The disc template's feel: a full-speed flick slides about five metres.
  EXPECT_NEAR(game::AutoplaySystem::SlideDistance(10.0f), 5.6f, 0.3f);
}

// Every authored level is won through the real input path under a fixed step and seed, every
// line reads as documented, in play order, the summary adds them up, and the run ends by itself.
TEST(AutoplayRun, WinsEveryAuthoredLevel) {
  const GameRun run = RunAutoplay();
  ASSERT_FALSE(run.lines.empty());
  std::vector<std::string> names;
  int won = 0, failed = 0;
  long long coins = 0;
  for (const std::string& line : run.lines) {
    if (line.rfind("level ", 0) != 0) continue;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, kLevelLine)) << line;
    EXPECT_EQ(m[3], "win") << line;
    EXPECT_EQ(std::stoi(m[1]), static_cast<int>(names.size()) + 1) << line;
    names.push_back(m[2]);
    (m[3] == "win" ? won : failed) += 1;
    coins += std::stoll(m[8]);
  }
  const std::vector<std::string> expected = {"Scene01/Level01", "Scene01/Level02", "Scene01/Level03", "Scene01/Level04",
                                             "Scene01/Level05", "Scene02/Level06", "Scene02/Level07", "Scene02/Level08",
                                             "Scene02/Level09", "Scene02/Level10"};
  EXPECT_EQ(names, expected);
  std::smatch s;
  ASSERT_TRUE(std::regex_match(run.lines.back(), s, kSummary)) << run.lines.back();
  EXPECT_EQ(std::stoi(s[1]), 10);
  EXPECT_EQ(std::stoi(s[2]), won);
  EXPECT_EQ(std::stoi(s[3]), failed);
  EXPECT_EQ(std::stoll(s[4]), coins);
  EXPECT_EQ(run.exit_code, 0);
}

// --frames cuts the run short: no summary of a finished game, and the process still ends.
TEST(AutoplayRun, StopsAtTheFrameLimit) {
  const GameRun run = RunAutoplay("--frames 300");
  EXPECT_EQ(run.exit_code, 0);
  for (const std::string& line : run.lines) EXPECT_FALSE(std::regex_match(line, kSummary)) << line;
}

}  // namespace
