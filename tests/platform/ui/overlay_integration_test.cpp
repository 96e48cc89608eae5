// The toolkit as an overlay layer of the renderer: drawn over the 3D view and into screenshots;
// under the null renderer it routes and calls back without drawing.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace uitest {
namespace {

// Runs the interface layer together with a render system, once with real drawing and once with the
// null backend. A test first calls Use(), which builds the renderer, adds it to the world as a
// system, attaches the UiSystem to both and creates a camera and a Canvas. The test then adds
// widgets, steps the world and checks captured pixels or click counts. The input screen is 1080 x
// 1920 although the window is only 540 x 960, and widget and pointer positions follow the screen.
class OverlayIntegration : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterUiTypes();
    RegisterRenderTypes();
    Input::Reset();
    Input::SetScreen({1080, 1920});
    world = std::make_unique<World>(std::make_unique<FixedClock>(1.0 / 60.0));
  }
  void TearDown() override {
    ui.reset();  // detaches from the world and the renderer, which are still alive
    // The fixture owns the renderer and the world only got a reference, so it is taken out before
    // either is destroyed. It is null if a test never called Use().
    if (renderer) world->RemoveSystem(*renderer);
    world.reset();
    renderer.reset();
  }
  void Use(RenderBackend backend) {
    RenderSystemOptions o;
    o.backend = backend;
    o.window_width = 540;
    o.window_height = 960;
    o.vsync = false;
    renderer = CreateRenderSystem(o);
    world->AddSystem(*renderer);
    ui = std::make_unique<UiSystem>();
    ui->Attach(*world, renderer.get());
    SceneObject& cam = world->CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    Camera& c = cam.AddComponent<Camera>();
    c.Clear = ClearMode::SolidColor;
    c.BackgroundColor = {0, 0, 0.5f, 1};
    canvas = &world->CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
  }
  std::unique_ptr<World> world;
  std::unique_ptr<RenderSystem> renderer;
  std::unique_ptr<UiSystem> ui;
  SceneObject* canvas = nullptr;
};

TEST_F(OverlayIntegration, TheInterfaceIsDrawnOverTheSceneAndIsInScreenshots) {
  Use(RenderBackend::Offscreen);
  if (renderer->IsNull()) GTEST_SKIP() << "no offscreen GL here: " << renderer->Description();
  ColorBox(*canvas, "Red", {200, 200}, {-300, 0}, {1, 0, 0, 1});
  Text& t = Widget(*canvas, "Label", {600, 200}, {200, 400}).GetSceneObject().AddComponent<Text>();
  t.SetText("Level 3");
  t.SetFontSize(90);
  world->Step();
  std::shared_ptr<Texture> shot = renderer->Capture(*world);
  ASSERT_NE(shot, nullptr);
  // The canvas centre is (540, 960), so the box offset by (-300, 0) has its middle at (240, 960).
  // The point (540, 200) lies clear of both widgets.
  glm::vec4 red = shot->GetPixel(240, 960), sky = shot->GetPixel(540, 200);
  EXPECT_GT(red.r, 0.99f);
  EXPECT_LT(red.b, 0.01f);
  EXPECT_NEAR(sky.b, 0.5f, 0.02f) << "the scene's clear colour around it";
  int lit = 0;
  // The label is centred on (740, 1360) and so spans 440..1040 by 1260..1460. The background has
  // no red, so a red value above one half must come from a glyph.
  for (int y = 1260; y < 1460; y += 2)
    for (int x = 440; x < 1040; x += 2) lit += shot->GetPixel(x, y).r > 0.5f ? 1 : 0;
  EXPECT_GT(lit, 300) << "the label's glyphs";
  // At another size the interface is drawn again, scaled with the picture.
  std::shared_ptr<Texture> small = renderer->Capture(*world, 540, 960);
  // Half the size puts the middle of the box at half of (240, 960).
  EXPECT_GT(small->GetPixel(120, 480).r, 0.99f);
}

TEST_F(OverlayIntegration, UnderTheNullRendererClicksStillWork) {
  Use(RenderBackend::Null);
  Image& img = ColorBox(*canvas, "Play", {300, 120}, {0, 0}, {1, 1, 1, 1});
  Button& b = img.GetSceneObject().AddComponent<Button>();
  int clicks = 0;
  b.OnClick().AddListener([&] { ++clicks; });
  // Press and release are queued together at the button's centre; the two steps must yield one
  // click, not one per step.
  Input::QueuePress({540, 960});
  Input::QueueRelease();
  world->Step();
  world->Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ui->AttachedWorld(), world.get());
}

}  // namespace
}  // namespace uitest
