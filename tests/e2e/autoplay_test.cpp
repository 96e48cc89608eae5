// The autoplay player end to end: the real game, headless, under a fixed step and seed, played by
// pointer input through the authored levels.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <regex>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "game/autoplay/Autoplay.h"
#include "tests/platform/storage/TempDir.h"

namespace {

using e2e::OwnTempPath;

struct GameRun {
  int exit_code = -1;
  std::vector<std::string> lines;  // stdout
};

GameRun RunAutoplay(const std::string& extra = "") {
  const std::filesystem::path data = OwnTempPath("discpass-autoplay-test");
  std::filesystem::remove_all(data);
  const std::string cmd = std::string("cd '") + DP_SOURCE_DIR + "' && ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen '" +
                          DP_DISCPASS_EXE + "' --headless --fixed-dt 0.02 --seed 1 --autoplay --data-dir '" +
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
  std::filesystem::remove_all(data);
  return run;
}

const std::regex kLevelLine(
    R"(level (\d+) (Scene\d\d/Level\d\d): (win|fail) passes great=(\d+) verygood=(\d+) good=(\d+) missed=(\d+) coins=(\d+) time=(\d+\.\d)s)");
const std::regex kSummary(R"(autoplay: (\d+) levels, (\d+) won, (\d+) failed, coins=(\d+))");

std::string ReadFile(const std::filesystem::path& p);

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
                                             "Scene02/Level09", "Scene02/Level10",
                                             // The patrolling bombs, sliding blocks and coin train.
                                             "Scene03/Level11", "Scene03/Level12", "Scene03/Level13",
                                             // The swing gates, sliders and bobbing bombs.
                                             "Scene04/Level14", "Scene04/Level15", "Scene04/Level16"};
  EXPECT_EQ(names, expected);
  std::smatch s;
  ASSERT_TRUE(std::regex_match(run.lines.back(), s, kSummary)) << run.lines.back();
  EXPECT_EQ(std::stoi(s[1]), static_cast<int>(expected.size()));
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

// A level the planner cannot reason about is still played to an end: with data that cannot be
// played (no verdict ever comes) or with two discs (no gap to plan through), the run gives the
// level up as failed and ends by itself, well before the frame limit.
TEST(AutoplayRun, ALevelItCannotPlanStillEndsTheRun) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    const char* find;     // in Level01 of Scene01, first occurrence
    const char* replace;
    int first_missed;     // the misses of the first attempt's line
  };
  const Case cases[] = {
      // A waypoint given twice: the last segment has no length, so the level cannot be played.
      {"unplayable", R"("ref": "Scene01/Level01/WP3")", R"("ref": "Scene01/Level01/WP2")", 0},
      // No pass is possible: three misses use up the health, the last one included in the count.
      {"two-discs", R"("name": "Spawn2",)", R"("name": "Spawn2", "overrides": {".": {"active": false}},)", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = OwnTempPath(std::string("discpass-autoplay-") + c.name);
    fs::remove_all(dir);
    fs::create_directories(dir / "assets");
    fs::copy(fs::path(DP_SOURCE_DIR) / "assets", dir / "assets", fs::copy_options::recursive);
    const fs::path level_file = dir / "assets" / "prefabs" / "levels" / "Scene01.json";
    std::string level = ReadFile(level_file);
    const size_t at = level.find(c.find);
    ASSERT_NE(at, std::string::npos);
    level.replace(at, std::string(c.find).size(), c.replace);
    std::ofstream(level_file) << level;

    const std::string cmd = std::string("cd '") + DP_SOURCE_DIR + "' && ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen '" +
                            DP_DISCPASS_EXE + "' --headless --fixed-dt 0.04 --seed 7 --autoplay --frames 8000 --assets '" +
                            (dir / "assets").string() + "' --data-dir '" + (dir / "data").string() + "' 2>/dev/null";
    std::vector<std::string> lines;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[1024];
    while (std::fgets(buf, sizeof buf, p)) {
      std::string line(buf);
      while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
      lines.push_back(line);
    }
    pclose(p);
    if (lines.empty()) {
      ADD_FAILURE() << "the run printed nothing";
      continue;
    }
    int levels = 0;
    for (const std::string& line : lines) {
      if (line.rfind("level ", 0) != 0) continue;
      std::smatch m;
      ASSERT_TRUE(std::regex_match(line, m, kLevelLine)) << line;
      EXPECT_EQ(m[2], "Scene01/Level01") << line;
      EXPECT_EQ(m[3], "fail") << line;
      if (levels == 0) {
        EXPECT_EQ(std::stoi(m[7]), c.first_missed) << line;
      }
      ++levels;
    }
    EXPECT_GE(levels, 1);
    std::smatch s;
    if (!std::regex_match(lines.back(), s, kSummary)) {
      ADD_FAILURE() << "no summary; the last line: " << lines.back();
      continue;
    }
    EXPECT_EQ(std::stoi(s[1]), 1);
    EXPECT_EQ(std::stoi(s[2]), 0);
  }
}

// ---- Scripted throws in a real level ----

// Level01 of Scene01 thrown by hand: the rear disc through the gap (a Very Good pass worth 150),
// then three throws that cross no line, which use up the three health points and lose the level.
// The first throw comes after the camera's fly-over of the course (2 s from the level's start).
// PLAY is tapped at 0.9 s: the level starts at 1.0 s, once the screen fade has covered the menu.
// Everything is in game time, so the run is the same on every machine.
constexpr const char* kThrows = R"(
0.9 click GameRig/App/Canvas/MainMenu/PlayButton/Face
4.0 press-world 0 0.1 1
4.1 move-world 0 0.1 0.5
4.2 move-world 0 0.1 0.07
4.4 release-world 0 0.1 0.07
6.5 screenshot {dir}/pass.png
8.0 press-world -0.05 0.1 6.22
8.2 move-world -0.05 0.1 5.72
8.4 release-world -0.05 0.1 5.72
10.0 screenshot {dir}/missed.png
12.0 press-world -1.2 0.1 4.4
12.1 move-world -1.2 0.1 4.8
12.2 move-world -1.2 0.1 5.0
12.3 move-world -1.2 0.1 5.0
12.4 release-world -1.2 0.1 5.0
16.0 press-world 1.2 0.1 4.4
16.1 move-world 1.2 0.1 4.8
16.2 move-world 1.2 0.1 5.0
16.3 move-world 1.2 0.1 5.0
16.4 release-world 1.2 0.1 5.0
20.0 screenshot {dir}/fail.png
22.0 quit
)";

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Pixels of the picture's rows y0..y1 (from the top) within `tolerance` of the colour.
int CountColour(const std::filesystem::path& png, int y0, int y1, int r, int g, int b, int tolerance) {
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(png.c_str(), &w, &h, &n, 3);
  if (!data) return -1;
  int count = 0;
  for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = data + 3 * (y * w + x);
      if (std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance) ++count;
    }
  stbi_image_free(data);
  return count;
}

TEST(ScriptedThrows, APassPaysItsGradeAndThreeMissesLoseTheLevel) {
  namespace fs = std::filesystem;
  const fs::path dir = OwnTempPath("discpass-scripted-throws");
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string script = kThrows;
  for (size_t at; (at = script.find("{dir}")) != std::string::npos;) script.replace(at, 5, dir.string());
  std::ofstream(dir / "throws.txt") << script;
  const std::string cmd = std::string("cd '") + DP_SOURCE_DIR + "' && ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen '" +
                          DP_DISCPASS_EXE + "' --headless --fixed-dt 0.04 --seed 3 --screen 540x960 --keep-log --input-script '" +
                          (dir / "throws.txt").string() + "' --data-dir '" + (dir / "data").string() + "' 2> '" +
                          (dir / "log.txt").string() + "' > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadFile(dir / "log.txt");
  const std::string log = ReadFile(dir / "log.txt");

  // One graded pass: 3.4 m from the launch to the line, the Very Good band.
  size_t graded = 0;
  for (size_t at = 0; (at = log.find("info: Distance: ", at)) != std::string::npos; ++at) ++graded;
  EXPECT_EQ(graded, 1u) << log;
  EXPECT_NE(log.find("info: Distance: 3.4"), std::string::npos) << log;

  // The verdict and the level's coins: 150 for the pass and 10 for each of the three coins the
  // discs slid over.
  const std::string analytics = ReadFile(dir / "data" / "analytics.jsonl");
  EXPECT_EQ(analytics,
            "{\"event\": \"LevelStarted\", \"level\": 1, \"score\": 0}\n"
            "{\"event\": \"LevelFailed\", \"level\": 1, \"score\": 180}\n");

  // The Very Good banner shows in the grade colour (#FFE45C) over the course. The tolerance is
  // tight: the lit gold coins in the same rows come within 8 of the grade colour (the banner's fill
  // is the colour itself: about 1,400 pixels at 6, the coins' about 10). The fail screen's card is
  // white where the course was mint.
  // (A half-size screen keeps the software renderer quick; rows are of the 540 x 960 picture.)
  EXPECT_GT(CountColour(dir / "pass.png", 190, 350, 0xFF, 0xE4, 0x5C, 6), 500);
  EXPECT_LT(CountColour(dir / "missed.png", 190, 350, 0xFF, 0xE4, 0x5C, 6), 125);
  EXPECT_GT(CountColour(dir / "fail.png", 110, 310, 0xFF, 0xFF, 0xFF, 6), 25000);
}

// ---- Material files ----

// Materials under a Materials folder are found by their path; a file with a bad field or one
// that is no material is reported by name and the game goes on, drawing those with the default.
TEST(MaterialFiles, AreRegisteredByPathAndBadOnesAreReportedByName) {
  namespace fs = std::filesystem;
  const fs::path dir = OwnTempPath("discpass-material-files");
  fs::remove_all(dir);
  fs::create_directories(dir / "scenes");
  fs::create_directories(dir / "Resources" / "Pack" / "Materials");
  std::ofstream(dir / "project.json")
      << R"({"tags": ["MainCamera"], "layers": {"0": "Default"}, "scenes": ["scenes/S.json"], "fixedStep": 0.02})";
  std::ofstream(dir / "scenes" / "S.json") << R"({"version": 1, "objects": [
    {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -4], "components": [{"type": "Camera"}]},
    {"name": "Good", "components": [{"type": "MeshRenderer", "fields": {"Mesh": "Cube", "Material": "Pack/Materials/Good"}}]},
    {"name": "Bad", "position": [4, 0, 0], "components": [{"type": "MeshRenderer", "fields": {"Mesh": "Cube", "Material": "Pack/Materials/Bad"}}]}]})";
  std::ofstream(dir / "Resources" / "Pack" / "Materials" / "Good.json")
      << R"({"type": "Material", "fields": {"Shader": 1, "Color": "#FF0000"}})";
  std::ofstream(dir / "Resources" / "Pack" / "Materials" / "Bad.json")
      << R"({"type": "Material", "fields": {"Color": "pink"}})";
  std::ofstream(dir / "Resources" / "Pack" / "Materials" / "Broken.json") << R"({"type": "Material", "fields": )";
  const std::string cmd = "cd '" + dir.string() + "' && ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen '" + DP_DISCPASS_EXE +
                          "' --headless --frames 3 --assets '" + dir.string() + "' --data-dir '" + (dir / "data").string() +
                          "' --screen 64x64 --screenshot '" + (dir / "shot.png").string() + "' 2> '" +
                          (dir / "log.txt").string() + "' > /dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  const std::string log = ReadFile(dir / "log.txt");
  EXPECT_NE(log.find("resource 'Pack/Materials/Bad' not loaded"), std::string::npos) << log;
  EXPECT_NE(log.find("field 'Color'"), std::string::npos) << log;
  EXPECT_NE(log.find("resource 'Pack/Materials/Broken' is not a material file"), std::string::npos) << log;
  EXPECT_NE(log.find("no material 'Pack/Materials/Bad'"), std::string::npos) << log;
  EXPECT_EQ(log.find("no material 'Pack/Materials/Good'"), std::string::npos) << log;
  // The good one draws: the unlit red cube fills the middle of the picture.
  EXPECT_GT(CountColour(dir / "shot.png", 24, 40, 0xFF, 0x00, 0x00, 8), 20);
}

}  // namespace
