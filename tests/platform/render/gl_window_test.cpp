// The window side of the GL backend: events into the game's input, start-up fall-backs with
// clear messages, and shaders that also build for OpenGL ES 3.0.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

#include "RenderTestSupport.h"
#include "platform/core/Log.h"
#include "platform/render/gl/GlRenderSystem.h"
#include "platform/render/gl/GlWindow.h"

namespace {
using namespace platform;

class GlWindowTest : public rendertest::WorldTest {};

// SDL copies the event into its queue, so callers can reuse theirs. A failed assertion here marks
// the test as failed but returns only from this helper.
void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

TEST_F(GlWindowTest, PointerTouchKeyAndCloseEventsReachTheGame) {
  UseOffscreen();  // a 540 x 960 window showing the 1080 x 1920 logical screen
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 270;
  e.button.y = 240;  // a quarter of the way down from the top
  Push(e);
  e = {};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_LSHIFT;
  Push(e);
  world->Step();
  EXPECT_TRUE(Input::PointerDown());
  EXPECT_NEAR(Input::PointerPosition().x, 540.0f, 0.5f);
  EXPECT_NEAR(Input::PointerPosition().y, 1440.0f, 0.5f);
  EXPECT_TRUE(Input::GetKeyDown(Key::LeftShift));

  e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 0;
  e.motion.y = 960;
  Push(e);
  e = {};
  e.type = SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 0;
  e.button.y = 960;
  Push(e);
  world->Step();
  EXPECT_TRUE(Input::PointerUp());
  EXPECT_NEAR(Input::PointerPosition().y, 0.0f, 0.5f);

  // A touch is the primary pointer; SDL's mouse copy of it is not pressed a second time.
  e = {};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 7;
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.75f;
  Push(e);
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.which = SDL_TOUCH_MOUSEID;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 10;
  e.button.y = 10;
  Push(e);
  world->Step();
  EXPECT_TRUE(Input::PointerDown());
  EXPECT_EQ(Input::TouchCount(), 1);
  EXPECT_NEAR(Input::PointerPosition().y, 480.0f, 0.5f);

  // Losing the focus or going to the background pauses play; the way back resumes it.
  for (auto [away, back] : {std::pair<Uint32, Uint32>{SDL_WINDOWEVENT, SDL_WINDOWEVENT},
                            std::pair<Uint32, Uint32>{SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERFOREGROUND}}) {
    e = {};
    e.type = away;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(e);
    world->Step();
    EXPECT_TRUE(world->IsSuspended()) << away;
    e = {};
    e.type = back;
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(e);
    world->Step();
    EXPECT_FALSE(world->IsSuspended()) << back;
  }

  e = {};
  e.type = SDL_QUIT;
  Push(e);
  world->Step();
  EXPECT_TRUE(world->QuitRequested());
}

// The offscreen driver has no display to fit: the picture is drawn at the size asked for.
TEST_F(GlWindowTest, TheOffscreenWindowDrawsAtTheSizeAskedFor) {
  RenderSystemOptions o;
  o.backend = RenderBackend::Offscreen;
  o.window_width = 1080;
  o.window_height = 1920;
  auto r = CreateRenderSystem(o);
  ASSERT_FALSE(r->IsNull());
  EXPECT_EQ(r->DrawableSize(), glm::ivec2(1080, 1920));
}

TEST_F(GlWindowTest, AShaderThatDoesNotCompileFallsBackToTheNullRendererNamingIt) {
  ScopedLogCapture log;
  RenderSystemOptions o;
  o.backend = RenderBackend::Offscreen;
  // Makes the shader named here fail to build, so the fall-back can be tested without a faulty
  // driver.
  o.debug_break_shader = "lit";
  auto r = CreateRenderSystem(o);
  EXPECT_TRUE(r->IsNull());
  std::vector<std::string> diag = log.Sink().Messages(LogChannel::Diagnostics);
  ASSERT_EQ(diag.size(), 1u);
  // rfind with position 0 can match only at the start, so this is a prefix test. The text between
  // prefix and suffix comes from the GL driver and varies.
  EXPECT_EQ(diag[0].rfind("renderer: shader 'lit' (fragment): ", 0), 0u) << diag[0];
  EXPECT_NE(diag[0].find("; using the null renderer (nothing is drawn)"), std::string::npos) << diag[0];
  // The null renderer still runs a world.
  world->AddSystem(*r);
  world->Step();
  // r is a local and ends before the fixture's world does, so the world has to let go of it first.
  world->RemoveSystem(*r);
}

TEST_F(GlWindowTest, AWindowThatCannotOpenFallsBackToTheOffscreenDriver) {
  ScopedLogCapture log;
  const char* before = std::getenv("SDL_VIDEODRIVER");
  // The value is copied because the pointer from getenv may become invalid once setenv changes the
  // variable.
  std::string saved = before ? before : "";
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  RenderSystemOptions o;
  o.backend = RenderBackend::Window;
  auto r = CreateRenderSystem(o);
  // The variable is restored before the first check, so a failing assertion cannot pass the bad
  // driver name on to later tests. An empty old value counts as unset.
  if (saved.empty()) unsetenv("SDL_VIDEODRIVER");
  else setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  EXPECT_STREQ(r->BackendName(), "gl");
  EXPECT_EQ(r->Description().rfind("offscreen driver, OpenGL ", 0), 0u) << r->Description();
  std::vector<std::string> diag = log.Sink().Messages(LogChannel::Diagnostics);
  ASSERT_FALSE(diag.empty());
  EXPECT_EQ(diag[0].rfind("renderer: SDL video (display) failed: ", 0), 0u) << diag[0];
  EXPECT_NE(diag[0].find("; using the offscreen driver"), std::string::npos) << diag[0];
}

// Whether there is a display is SDL's answer: with the offscreen driver asked for by name there is
// none, and Auto goes straight to the offscreen driver without a failed window first.
TEST(GlDisplay, SdlDecidesWhetherThereIsADisplay) {
  const char* before = std::getenv("SDL_VIDEODRIVER");
  std::string saved = before ? before : "";
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  EXPECT_FALSE(gl::GlWindow::DisplayAvailable());
  ScopedLogCapture log;
  RenderSystemOptions o;
  o.backend = RenderBackend::Auto;
  o.window_width = 64;
  o.window_height = 64;
  auto r = CreateRenderSystem(o);
  if (saved.empty()) unsetenv("SDL_VIDEODRIVER");
  else setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  EXPECT_EQ(r->Description().rfind("offscreen driver, OpenGL ", 0), 0u) << r->Description();
  EXPECT_TRUE(log.Sink().Contains("no display: rendering offscreen"));
  for (const std::string& m : log.Sink().Messages(LogChannel::Diagnostics))
    EXPECT_EQ(m.find("failed"), std::string::npos) << m;
}

// --gles: an ES context where the driver has one, said in the description.
TEST(GlDisplay, AnEsContextIsAskedForAndNamed) {
  RenderSystemOptions o;
  o.backend = RenderBackend::Offscreen;
  o.gles = true;
  o.window_width = 64;
  o.window_height = 64;
  ScopedLogCapture log;
  auto r = CreateRenderSystem(o);
  EXPECT_EQ(r->Description().rfind("offscreen driver, OpenGL ES 3.", 0), 0u) << r->Description();
  EXPECT_TRUE(log.Sink().Messages(LogChannel::Diagnostics).empty());
}

TEST(GlShaders, EveryShaderBuildsAsGlslEs300AndAs330Core) {
  for (bool es : {true, false}) {
    SCOPED_TRACE(es ? "OpenGL ES 3.0" : "OpenGL 3.3 core");
    gl::WindowRequest req;
    req.offscreen = true;
    req.es = es;
    req.width = 64;
    req.height = 64;
    req.vsync = false;
    std::string error;
    // The window holds the GL context that the shaders are built in, so it must stay open during
    // the check. It closes at the end of each pass, before the next kind of context is opened.
    auto window = gl::GlWindow::Open(req, error);
    ASSERT_TRUE(window) << error;
    std::vector<std::string> failures = gl::CheckAllShaders(es);
    // Adds a failure for each entry instead of stopping at the first, so one run lists them all.
    for (const std::string& f : failures) ADD_FAILURE() << f;
  }
}

}  // namespace
