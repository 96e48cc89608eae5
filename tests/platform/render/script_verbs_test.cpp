// The input script's verbs that need a camera or a renderer.
#include <gtest/gtest.h>

#include <cstdio>

#include <stb/stb_image.h>

#include "RenderTestSupport.h"
#include "platform/core/InputScript.h"
#include "platform/core/Log.h"
#include "platform/render/RenderScriptVerbs.h"

namespace {
using namespace platform;

// Runs script text against a test world. Play parses the text and adds the resulting system, after
// which stepping the world carries out the lines when their time comes. The fixture owns that
// system, so it has to be removed from the world before it is destroyed or replaced.
class ScriptVerbs : public rendertest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The verbs must be registered before any text that uses them is parsed. Pointer state is
    // static and outlives a test, so it is reset as well.
    RegisterRenderScriptVerbs();
    Input::Reset();
  }
  void TearDown() override {
    // Stays null in a test that only parses and never calls Play.
    if (script) world->RemoveSystem(*script);
    WorldTest::TearDown();
  }
  void Play(const std::string& text) {
    // The second argument is the name that error messages quote, as in "test.txt:1". Assigning
    // here destroys an earlier script, so a test that plays twice removes the first one from the
    // world beforehand.
    script = std::make_unique<InputScriptSystem>(InputScript::Parse(text, "test.txt"));
    world->AddSystem(*script);
  }
  std::unique_ptr<InputScriptSystem> script;
};

TEST_F(ScriptVerbs, WorldPointsArePressedWhereTheMainCameraShowsThem) {
  UseRenderer(RenderBackend::Null);
  Camera& cam = rendertest::AddCamera(*world, {0, 6, -7});
  cam.GetTransform().LookAt({0, 0, 2});
  // At 60 steps a second, 0.05 s is 3 steps and 0.1 s is 6. One step therefore plays the press,
  // three more reach the move and another three the release.
  Play("0 press-world 1 0 3\n0.05 move-world -1 0 4\n0.1 release-world 0 0 2\n");
  world->Step();
  glm::vec3 want = cam.WorldToScreenPoint({1, 0, 3});
  EXPECT_TRUE(Input::PointerDown());
  EXPECT_NEAR(Input::PointerPosition().x, want.x, 1e-3f);
  EXPECT_NEAR(Input::PointerPosition().y, want.y, 1e-3f);
  world->Run(3);
  EXPECT_TRUE(Input::PointerHeld());
  EXPECT_NEAR(Input::PointerPosition().x, cam.WorldToScreenPoint({-1, 0, 4}).x, 1e-3f);
  world->Run(3);
  EXPECT_FALSE(Input::PointerHeld());
  EXPECT_NEAR(Input::PointerPosition().y, cam.WorldToScreenPoint({0, 0, 2}).y, 1e-3f);
}

TEST_F(ScriptVerbs, BadLinesAreRefusedWithTheFileAndLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"0 press-world 1 2\n", "test.txt:1: press-world takes 3 arguments, got 2"},
      {"\n0 move-world 1 2 x\n", "test.txt:2: Z \"x\" is not a number"},
      {"0 screenshot\n", "test.txt:1: screenshot takes a file name"},
  };
  for (const Case& c : cases) {
    try {
      InputScript::Parse(c.text, "test.txt");
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const InputScriptError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST_F(ScriptVerbs, APointBehindTheCameraOrNoCameraEndsTheRun) {
  ScopedLogCapture log;
  UseRenderer(RenderBackend::Null);
  Play("0 press-world 0 0 0\n");
  world->Step();
  EXPECT_EQ(world->QuitCode(), 1);
  EXPECT_TRUE(log.Sink().Contains("test.txt:1: press-world: there is no main camera to project the point through"));

  // Back to 0, so that the 1 expected below can only come from the second script.
  world->SetQuitCode(0);
  world->RemoveSystem(*script);
  // The camera stands at z = 5 and is not turned, which puts the origin at its back.
  rendertest::AddCamera(*world, {0, 0, 5});
  Play("0 press-world 0 0 0\n");
  world->Step();
  EXPECT_EQ(world->QuitCode(), 1);
  EXPECT_TRUE(log.Sink().Contains("test.txt:1: press-world: (0, 0, 0) lies behind the main camera"));
  EXPECT_FALSE(Input::PointerHeld());
}

// The script parses without error here; the refusal comes only when the line is played.
TEST_F(ScriptVerbs, AScreenshotNeedsARendererThatDraws) {
  ScopedLogCapture log;
  UseRenderer(RenderBackend::Null);
  Play("0 screenshot /tmp/never.png\n");
  world->Step();
  EXPECT_EQ(world->QuitCode(), 1);
  EXPECT_TRUE(log.Sink().Contains(
      "test.txt:1: screenshot /tmp/never.png: the null renderer draws nothing (run with a window or the offscreen "
      "driver)"));
}

TEST_F(ScriptVerbs, AScreenshotLineWritesAPngOfTheLogicalScreen) {
  UseOffscreen();
  rendertest::AddCamera(*world);
  // The spaces are deliberate: the file name has to run to the end of the script line, not to the
  // next blank.
  std::string path = testing::TempDir() + "/dp script shot.png";
  // Clears a file left by an earlier run, which would otherwise satisfy the check below.
  std::remove(path.c_str());
  Play("0.05 screenshot " + path + "\n");
  world->Run(5);
  EXPECT_EQ(world->QuitCode(), 0);
  int w = 0, h = 0, n = 0;
  // Reads the size from the file itself, independently of the renderer that produced it.
  ASSERT_EQ(stbi_info(path.c_str(), &w, &h, &n), 1) << "no PNG at " << path;
  EXPECT_EQ(w, 1080);
  EXPECT_EQ(h, 1920);
  std::remove(path.c_str());
}

TEST_F(ScriptVerbs, AScreenshotThatCannotBeWrittenEndsTheRun) {
  ScopedLogCapture log;
  UseOffscreen();
  rendertest::AddCamera(*world);
  Play("0 screenshot /nonexistent/dir/shot.png\n");
  world->Step();
  EXPECT_EQ(world->QuitCode(), 1);
  // A failed write must stop the run as well as set the exit code, so that a script does not carry
  // on without its picture.
  EXPECT_TRUE(world->QuitRequested());
  EXPECT_TRUE(log.Sink().Contains("input script: screenshot /nonexistent/dir/shot.png: cannot write the file"));
}

}  // namespace
