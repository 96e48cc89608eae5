// The game under OpenGL ES 3.0 (--gles): the same run, through the offscreen driver, pictured
// once on a desktop OpenGL context and once on an ES one. Every shader, the interface's included,
// is the same source with another version line, so the pictures agree but for rounding.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
};

Picture Load(const fs::path& file) {
  Picture p;
  int n = 0;
  unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &n, 4);
  if (data) {
    p.rgba.assign(data, data + static_cast<size_t>(p.width) * p.height * 4);
    stbi_image_free(data);
  }
  return p;
}

struct Difference {
  double mean = 0.0;        // mean absolute difference over every channel, 0..255
  double off_share = 0.0;   // share of pixels with a channel more than 32 apart
};

Difference Compare(const Picture& a, const Picture& b) {
  Difference d;
  const size_t pixels = a.rgba.size() / 4;
  size_t off = 0;
  double sum = 0.0;
  for (size_t i = 0; i < pixels; ++i) {
    int worst = 0;
    for (int c = 0; c < 4; ++c) {
      int delta = std::abs(int(a.rgba[i * 4 + c]) - int(b.rgba[i * 4 + c]));
      sum += delta;
      worst = std::max(worst, delta);
    }
    if (worst > 32) ++off;
  }
  d.mean = sum / static_cast<double>(pixels * 4);
  d.off_share = static_cast<double>(off) / static_cast<double>(pixels);
  return d;
}

struct GameRun {
  int exit_code = -1;
  std::string log;
};

// The shipped game from its own folder's assets: the menu, then PLAY, then a moment of the first
// level, each pictured by the input script.
GameRun PlayAndPicture(const fs::path& dir, bool gles) {
  fs::create_directories(dir);
  std::ofstream(dir / "script.txt") << "1.0 screenshot " << (dir / "menu.png").string() << "\n"
                                    << "1.2 click Canvas/MainMenu/PlayButton/Face\n"
                                    << "4.0 screenshot " << (dir / "level.png").string() << "\n";
  const std::string cmd = "ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen '" + std::string(DP_DISCPASS_EXE) +
                          "' --headless --fixed-dt 0.02 --seed 5 --screen 540x960 " + (gles ? "--gles " : "") +
                          "--data-dir '" + (dir / "data").string() + "' --input-script '" +
                          (dir / "script.txt").string() + "' 2>&1";
  GameRun run;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return run;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) run.log += buf;
  const int status = pclose(p);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(Gles, TheMenuAndALevelLookAsOnDesktopOpenGl) {
  // A folder of this process's own: other builds on the machine run this test at the same time.
  const fs::path root = fs::path(::testing::TempDir()) / ("discpass-gles-test-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const GameRun desktop = PlayAndPicture(root / "desktop", false);
  const GameRun es = PlayAndPicture(root / "es", true);
  ASSERT_EQ(desktop.exit_code, 0) << desktop.log;
  ASSERT_EQ(es.exit_code, 0) << es.log;
  // Truly on an ES context, with nothing failing to build under it.
  EXPECT_NE(es.log.find("diag info: renderer: offscreen driver, OpenGL ES 3."), std::string::npos) << es.log;
  EXPECT_EQ(desktop.log.find("OpenGL ES"), std::string::npos) << desktop.log;
  // Neither a shader that fails to build nor a GL call that ES refuses (both are diagnostics errors).
  EXPECT_EQ(es.log.find("diag error:"), std::string::npos) << es.log;

  for (const char* name : {"menu.png", "level.png"}) {
    SCOPED_TRACE(name);
    const Picture a = Load(root / "desktop" / name);
    const Picture b = Load(root / "es" / name);
    ASSERT_EQ(a.width, 540);
    ASSERT_EQ(a.height, 960);
    ASSERT_EQ(b.width, a.width);
    ASSERT_EQ(b.height, a.height);
    const Difference d = Compare(a, b);
    EXPECT_LT(d.mean, 1.0);
    EXPECT_LT(d.off_share, 0.005);
    std::printf("%s: mean difference %.3f, %.4f%% of pixels more than 32 apart\n", name, d.mean, d.off_share * 100.0);
  }
  fs::remove_all(root);
}

}  // namespace
