// Post-processing on the main camera and the overlay drawn over everything, read back from
// offscreen frames.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <glm/geometric.hpp>

#include "RenderTestSupport.h"
#include "platform/core/Log.h"
#include "platform/render/PostProcessing.h"

namespace {
using namespace platform;
using rendertest::Flat;

class GlPost : public rendertest::WorldTest {
 protected:
  // The base set-up runs first because the rest needs its world. A white cube on black gives the
  // effects a hard edge to work on, and post-processing goes on the camera's own object.
  void SetUp() override {
    WorldTest::SetUp();
    UseOffscreen();
    cam = &rendertest::AddCamera(*world, {0, 0, -3});
    cam->Clear = ClearMode::SolidColor;
    cam->BackgroundColor = {0, 0, 0, 1};
    cube = &CreatePrimitive(*world, PrimitiveType::Cube, "Cube", false);
    cube->GetComponent<MeshRenderer>()->SetSharedMaterial(Flat({1, 1, 1, 1}));
    post = &cam->GetSceneObject().AddComponent<PostProcessing>();
  }
  // Captures at half the logical size, so pixel positions in these tests are logical ones times
  // 0.5.
  std::shared_ptr<Texture> Frame() {
    world->Step();
    return renderer->Capture(*world, 540, 960);
  }
  // The cube's right edge on the centre row, in the 540 x 960 frame.
  int EdgeX() const { return static_cast<int>(cam->WorldToScreenPoint({0.5f, 0, -0.5f}).x * 0.5f); }

  // These point at objects in the fixture's world and are set afresh by SetUp for each test.
  Camera* cam = nullptr;
  SceneObject* cube = nullptr;
  PostProcessing* post = nullptr;
};

TEST_F(GlPost, BlurSoftensEdgesOnlyWhileSwitchedOn) {
  int edge = EdgeX();
  auto sharp = Frame();
  // Four pixels to either side of the edge are near enough for the blur to reach, yet clear of the
  // edge pixel itself. The unblurred frame confirms that first.
  float inside = sharp->GetPixel(edge - 4, 480).r, outside = sharp->GetPixel(edge + 4, 480).r;
  EXPECT_GT(inside, 0.95f);
  EXPECT_LT(outside, 0.05f);
  post->BlurEnabled = true;
  post->BlurAmount = 1.0f;
  auto soft = Frame();
  EXPECT_LT(soft->GetPixel(edge - 4, 480).r, 0.9f);
  EXPECT_GT(soft->GetPixel(edge + 4, 480).r, 0.1f);
  post->BlurEnabled = false;  // the amount stays, the switch decides
  EXPECT_LT(Frame()->GetPixel(edge + 4, 480).r, 0.05f);
}

TEST_F(GlPost, LensDistortionBulgesTheCentreOutOrPinchesItIn) {
  int edge = EdgeX();
  post->LensDistortionEnabled = true;
  post->LensDistortionAmount = 0.8f;
  auto barrel = Frame();
  // Six pixels outside the old edge was background, so white there means that the edge has moved
  // outwards.
  EXPECT_GT(barrel->GetPixel(edge + 6, 480).r, 0.9f) << "the cube looks bigger";
  post->LensDistortionAmount = -0.8f;
  auto pinch = Frame();
  EXPECT_LT(pinch->GetPixel(edge - 6, 480).r, 0.1f) << "the cube looks smaller";
}

TEST_F(GlPost, AColourLookupRegradesThePictureByItsAmount) {
  // An inverting lookup strip of 4 slices of 4 x 4.
  constexpr int n = 4;
  // The strip is 16 x 4: blue picks the slice, red the column within it and green the row. Indices
  // run from 0 to 3, so dividing by 3 covers 0 to 1. For b = 2, g = 1, r = 3 the pixel (11, 1)
  // holds (0, 0.67, 0.33).
  auto lut = std::make_shared<Texture>(n * n, n, TextureFormat::RGBA32, false, "Invert");
  for (int b = 0; b < n; ++b)
    for (int g = 0; g < n; ++g)
      for (int r = 0; r < n; ++r)
        lut->SetPixel(b * n + r, g, {1.0f - r / 3.0f, 1.0f - g / 3.0f, 1.0f - b / 3.0f, 1.0f});
  // The effect finds its texture by name, so it has to be registered before the frame is drawn.
  Textures::Add("Invert", lut);
  post->ColorLookupEnabled = true;
  post->ColorLookupTexture = "Invert";
  post->ColorLookupAmount = 1.0f;
  auto inverted = Frame();
  EXPECT_LT(inverted->GetPixel(270, 480).r, 0.05f) << "white became black";
  EXPECT_GT(inverted->GetPixel(10, 10).r, 0.95f) << "black became white";
  post->ColorLookupAmount = 0.5f;
  // Half of the original white and half of its inverse, black, give 0.5.
  EXPECT_NEAR(Frame()->GetPixel(270, 480).r, 0.5f, 0.05f);
  // The registry is reached through static calls and not through the world, so the entry is taken
  // out again by hand.
  Textures::Remove("Invert");
}

TEST_F(GlPost, AMissingLookupIsReportedOnceAndTheRestStillApplies) {
  ScopedLogCapture log;
  post->ColorLookupEnabled = true;
  post->ColorLookupTexture = "NoSuchLut";
  post->VignetteEnabled = true;
  post->VignetteAmount = 1.0f;
  // A white background leaves room for the vignette to darken the corners; on black it could not
  // be seen.
  cam->BackgroundColor = {1, 1, 1, 1};
  auto shot = Frame();
  // A second frame gives the message a chance to repeat. The comparison is with the whole list, so
  // a repeat would fail it.
  Frame();
  EXPECT_EQ(log.Sink().Messages(LogChannel::Diagnostics),
            std::vector<std::string>{"PostProcessing: colour lookup 'NoSuchLut' is not a loaded texture; drawing without it"});
  EXPECT_LT(shot->GetPixel(2, 2).r, shot->GetPixel(270, 800).r - 0.2f) << "the vignette darkens the corners";
}

TEST_F(GlPost, MotionBlurLeavesATrailOfWhereThingsWere) {
  post->MotionBlurEnabled = true;
  post->MotionBlurAmount = 0.8f;
  int edge = EdgeX();
  // Several frames with the cube at rest build up the history that the trail is drawn from.
  for (int i = 0; i < 5; ++i) Frame();
  cube->GetTransform().SetPosition({-3, 0, 0});  // jumps away to the left
  auto shot = Frame();
  // Ten pixels inside the old edge was solid white, and the moved cube, now spanning x from -3.5
  // to -2.5, no longer covers it. What is left there comes from earlier frames.
  float ghost = shot->GetPixel(edge - 10, 480).r;
  EXPECT_GT(ghost, 0.3f) << "the old place still shows";
  EXPECT_LT(ghost, 0.95f);
  // Steps without captures are enough here, since the trail has to fade through the frames the
  // world draws itself.
  for (int i = 0; i < 40; ++i) world->Step();
  EXPECT_LT(Frame()->GetPixel(edge - 10, 480).r, 0.05f) << "and fades away";
}

TEST_F(GlPost, BloomMakesBrightThingsGlowIntoTheirSurroundings) {
  int edge = EdgeX();
  post->BloomEnabled = true;
  post->BloomIntensity = 1.0f;
  // The white cube is above the threshold and the black background below it, so light found
  // outside the edge must come from the cube.
  post->BloomThreshold = 0.5f;
  EXPECT_GT(Frame()->GetPixel(edge + 8, 480).r, 0.05f);
}

// A layer whose place and drawing are set by the test. The draw function must be assigned before a
// frame is drawn, as calling an empty std::function throws.
class Overlay final : public OverlayLayer {
 public:
  int order = 0;
  std::function<void(OverlayCanvas&)> draw;
  int Order() const override { return order; }
  void DrawOverlay(OverlayCanvas& c) override { draw(c); }
};

TEST_F(GlPost, OverlayLayersDrawInLogicalPixelsOnTopAndInScreenshots) {
  uint8_t pixels[4] = {0, 255, 0, 255};
  Overlay below, above;
  below.order = 0;
  below.draw = [](OverlayCanvas& c) { c.DrawQuad({{0, 0}, {540, 960}}, {1, 0, 0, 1}); };  // lower-left quarter
  above.order = 5;
  above.draw = [&](OverlayCanvas& c) {
    // The image is a single green pixel, so the white vertices show plain green wherever the
    // texture is sampled.
    OverlayImage image{77, 1, 1, 1, pixels, false};
    const OverlayVertex v[4] = {{{100, 100}, {0, 0}, {1, 1, 1, 1}},
                                {{300, 100}, {1, 0}, {1, 1, 1, 1}},
                                {{300, 300}, {1, 1}, {1, 1, 1, 1}},
                                {{100, 300}, {0, 1}, {1, 1, 1, 1}}};
    // Two triangles sharing the diagonal from corner 0 to corner 2 make up the square.
    const uint32_t i[6] = {0, 1, 2, 0, 2, 3};
    c.DrawTriangles(v, 4, i, 6, image);
    // The clip covers x 800 to 900 and y 1500 to 1600, inside a larger blue quad. (850, 1550) is
    // in both, while (750, 1450) is in the quad only and must stay clear.
    c.SetClip(ScreenRect{{800, 1500}, {900, 1600}});
    c.DrawQuad({{700, 1400}, {1000, 1700}}, {0, 0, 1, 1});
    c.SetClip(std::nullopt);
  };
  // The upper layer is added first on purpose, so the result has to come from Order() and not from
  // the order of adding.
  renderer->AddOverlay(above);
  renderer->AddOverlay(below);
  world->Step();
  auto shot = renderer->Capture(*world);  // the logical size: drawn again, overlay included
  EXPECT_GT(shot->GetPixel(50, 50).r, 0.95f);
  EXPECT_GT(shot->GetPixel(200, 200).g, 0.95f) << "the later layer is on top";
  EXPECT_GT(shot->GetPixel(850, 1550).b, 0.95f) << "inside the clip";
  EXPECT_LT(shot->GetPixel(750, 1450).b, 0.05f) << "outside the clip";
  EXPECT_GT(shot->GetPixel(540, 1200).r, 0.95f) << "the cube, not the overlay, above the quarter";
  // The layers are locals while the renderer belongs to the fixture, so they must be removed
  // before the test returns or the renderer would be left with dangling references.
  renderer->RemoveOverlay(above);
  renderer->RemoveOverlay(below);
  world->Step();
  EXPECT_LT(renderer->Capture(*world)->GetPixel(50, 50).r, 0.05f);
}

TEST_F(GlPost, OnASoftwareRasteriserTheSceneIsScaledUpInPlaceUnderAFullSizeInterface) {
  const std::string d = renderer->Description();
  if (d.find("llvmpipe") == std::string::npos && d.find("softpipe") == std::string::npos)
    GTEST_SKIP() << "a GPU draws the scene at the full size: " << d;
  Overlay line;
  // One pixel wide in the 540 x 960 frame (two logical pixels of the 1080 x 1920 screen).
  line.draw = [](OverlayCanvas& c) { c.DrawQuad({{200, 0}, {202, 1920}}, {1, 0, 0, 1}); };
  renderer->AddOverlay(line);
  auto shot = Frame();
  EXPECT_GT(shot->GetPixel(100, 100).r, 0.99f) << "the interface is drawn at the full size";
  EXPECT_LT(shot->GetPixel(99, 100).r, 0.01f);
  EXPECT_LT(shot->GetPixel(101, 100).r, 0.01f);
  // The scene keeps its place and its colours: the cube's right edge where the camera puts it.
  int edge = EdgeX();
  EXPECT_GT(shot->GetPixel(edge - 8, 480).r, 0.99f);
  EXPECT_LT(shot->GetPixel(edge + 8, 480).r, 0.01f);
  int x = edge - 8;
  while (x < edge + 8 && shot->GetPixel(x, 480).r > 0.5f) ++x;
  EXPECT_NEAR(x, edge, 2);
  renderer->RemoveOverlay(line);
}

TEST_F(GlPost, ALayerMayDrawWithGlItselfIntoTheBoundTargetInOrderWithTheOthers) {
  Overlay direct, after;
  GLint viewport[4] = {0, 0, 0, 0};
  direct.order = 1;
  direct.draw = [&](OverlayCanvas&) {
    // The viewport is read anew on each draw. Step() draws to the window and Capture() draws again
    // at its own size, so the values checked later are those of the capture.
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The lower-left quarter in magenta, with the layer's own GL calls.
    glEnable(GL_SCISSOR_TEST);
    // glClear ignores the viewport but obeys the scissor box, so the box is what limits the clear
    // to a quarter.
    glScissor(0, 0, viewport[2] / 2, viewport[3] / 2);
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Left on, the scissor test could cut off whatever is drawn after this layer.
    glDisable(GL_SCISSOR_TEST);
  };
  after.order = 2;
  after.draw = [](OverlayCanvas& c) { c.DrawQuad({{0, 0}, {100, 100}}, {0, 1, 0, 1}); };
  renderer->AddOverlay(direct);
  renderer->AddOverlay(after);
  world->Step();
  auto shot = renderer->Capture(*world);
  EXPECT_EQ(viewport[2], 1080) << "the viewport is the picture's, here the logical screen";
  EXPECT_EQ(viewport[3], 1920);
  // (300, 300) lies only in the magenta quarter, while (50, 50) also lies under the green square
  // of the later layer.
  glm::vec4 quarter = shot->GetPixel(300, 300), corner = shot->GetPixel(50, 50);
  EXPECT_GT(quarter.r, 0.95f);
  EXPECT_GT(quarter.b, 0.95f);
  EXPECT_GT(corner.g, 0.95f) << "the later layer draws over the direct one";
  EXPECT_LT(corner.r, 0.05f);
  renderer->RemoveOverlay(direct);
  renderer->RemoveOverlay(after);
}

}  // namespace
