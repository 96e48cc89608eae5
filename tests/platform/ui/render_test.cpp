// What the interface draws, read back from an offscreen OpenGL framebuffer: fills, alpha,
// clipping, text, the viewport it draws into and the GL state it leaves.
#include <gtest/gtest.h>

#include <string>

#include "UiTestSupport.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"

namespace uitest {
namespace {

// Draws the interface into an offscreen framebuffer of 200 x 200 pixels and checks single pixels
// of what is read back. The screen is set to the same size, so a canvas unit is one pixel and the
// canvas centre is (100, 100). Tests build widgets and call Draw(), which clears to black, draws
// and returns the pixels; over black, a channel's value shows directly how much colour and alpha
// arrived. Without a usable GL context the tests are skipped.
class RenderTest : public UiWorld {
 protected:
  void SetUp() override {
    UiWorld::SetUp();
    // Needs the base fixture to have run, and has to come before anything is drawn. A skip here
    // leaves out the test body, but TearDown still runs.
    gl = std::make_unique<OffscreenGl>(200, 200);
    if (!gl->Ok()) GTEST_SKIP() << "no offscreen GL here: " << gl->Error();
    Input::SetScreen({200, 200});
    canvas->ApplyScreen(Input::Screen());
  }
  void TearDown() override {
    // The world and the interface go first, while the GL context still exists for anything they
    // release.
    UiWorld::TearDown();
    gl.reset();
  }
  // Draws the interface over black and reads it back.
  std::vector<uint8_t> Draw() {
    gl->Clear(0, 0, 0);
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return nothing.
    EXPECT_TRUE(ui->DrawNow(*world));
    return gl->Read();
  }
  std::unique_ptr<OffscreenGl> gl;
};

TEST_F(RenderTest, FillAmountsShowThePartOfTheImageExpected) {
  struct Probe {
    int x, y;
    bool filled;
  };
  struct Case {
    const char* name;
    ImageFillMethod method;
    int origin;
    float amount;
    bool clockwise;
    std::vector<Probe> probes;  // the image covers 50..150 both ways
  };
  using M = ImageFillMethod;
  // Probes lie close to either side of the expected edge but not on it: 0.3 of 100 pixels from the
  // left ends at 80, so 78 is filled and 82 is not. The radial 360 cases turn around (100, 100)
  // starting straight down, so clockwise reaches the lower left quarter first and
  // counter-clockwise the lower right one.
  const Case cases[] = {
      {"horizontal from the left, 0.3", M::Horizontal, 0, 0.3f, true,
       {{55, 100, true}, {78, 100, true}, {82, 100, false}, {140, 100, false}}},
      {"horizontal from the right, 0.3", M::Horizontal, 1, 0.3f, true,
       {{55, 100, false}, {118, 100, false}, {122, 100, true}}},
      {"vertical from the top, 0.5", M::Vertical, 1, 0.5f, true,
       {{100, 140, true}, {100, 103, true}, {100, 97, false}}},
      {"empty", M::Vertical, 0, 0.0f, true, {{100, 100, false}, {60, 60, false}}},
      {"radial 360 from the bottom, clockwise, a quarter", M::Radial360, 0, 0.25f, true,
       {{75, 75, true}, {125, 75, false}, {75, 125, false}, {125, 125, false}}},
      {"radial 360 from the bottom, counter-clockwise, a quarter", M::Radial360, 0, 0.25f, false,
       {{75, 75, false}, {125, 75, true}, {75, 125, false}}},
      {"radial 360, three quarters", M::Radial360, 0, 0.75f, true,
       {{75, 75, true}, {75, 125, true}, {125, 125, true}, {125, 75, false}}},
      {"radial 90 around the lower left corner, half", M::Radial90, 0, 0.5f, true,
       {{60, 140, true}, {140, 60, false}}},
      {"radial 180 around the bottom edge, half", M::Radial180, 0, 0.5f, true,
       {{60, 100, true}, {140, 100, false}}},
  };

  Image& img = ColorBox(*canvas_object, "Fill", {100, 100}, {0, 0}, {1, 1, 1, 1});
  img.SetType(ImageType::Filled);
  // One image serves all cases, so each of them sets all four fill values and nothing is left over
  // from the one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    img.SetFillMethod(c.method);
    img.SetFillOrigin(c.origin);
    img.SetFillAmount(c.amount);
    img.SetFillClockwise(c.clockwise);
    auto px = Draw();
    // Full or nothing: a partly covered pixel would fail on either side.
    for (const Probe& p : c.probes)
      EXPECT_EQ(gl->Pixel(px, p.x, p.y).r, p.filled ? 255 : 0) << "at " << p.x << ", " << p.y;
  }
}

TEST_F(RenderTest, CanvasGroupAlphaMultipliesDownTheSubtree) {
  SceneObject& panel = Widget(*canvas_object, "Panel", {200, 200}).GetSceneObject();
  CanvasGroup& outer = panel.AddComponent<CanvasGroup>();
  Image& red = ColorBox(panel, "Red", {100, 200}, {-50, 0}, {1, 0, 0, 1});
  Image& half_green = ColorBox(panel, "Green", {100, 200}, {50, 0}, {0, 1, 0, 0.5f});
  outer.SetAlpha(0.5f);
  auto px = Draw();
  // Full red at alpha 0.5 gives about 128. Green has its own 0.5 times the group's 0.5, a quarter
  // of 255 or about 64. The tolerance of 1 allows for rounding.
  EXPECT_NEAR(gl->Pixel(px, 50, 100).r, 128, 1);
  EXPECT_NEAR(gl->Pixel(px, 150, 100).g, 64, 1);

  SceneObject& inner_obj = half_green.GetSceneObject();
  CanvasGroup& inner = inner_obj.AddComponent<CanvasGroup>();
  inner.SetAlpha(0.5f);
  px = Draw();
  // Three factors of one half, 0.5 * 0.5 * 0.5 = 0.125, give about 32.
  EXPECT_NEAR(gl->Pixel(px, 150, 100).g, 32, 1);
  // Leaves out the outer group's alpha, so only the inner group and the colour's own alpha count,
  // again a quarter.
  inner.SetIgnoreParentGroups(true);
  px = Draw();
  EXPECT_NEAR(gl->Pixel(px, 150, 100).g, 64, 1) << "starts afresh";
  outer.SetAlpha(0.0f);
  px = Draw();
  EXPECT_EQ(gl->Pixel(px, 50, 100).r, 0) << "an invisible group draws nothing";
  (void)red;
}

TEST_F(RenderTest, AMaskClipsWhatIsBelowIt) {
  RectTransform& view = Widget(*canvas_object, "View", {100, 100});
  view.GetSceneObject().AddComponent<RectMask>();
  // The box fills the whole canvas, so what limits it to 50..150 can only be the mask on its
  // parent.
  ColorBox(view.GetSceneObject(), "Big", {200, 200}, {0, 0}, {0, 0, 1, 1});
  auto px = Draw();
  EXPECT_EQ(gl->Pixel(px, 100, 100).b, 255);
  // Five pixels inside the upper left corner of the mask; the two points after it are five pixels
  // outside its left and top edges.
  EXPECT_EQ(gl->Pixel(px, 55, 145).b, 255);
  EXPECT_EQ(gl->Pixel(px, 45, 100).b, 0);
  EXPECT_EQ(gl->Pixel(px, 100, 155).b, 0);
}

TEST_F(RenderTest, TextDrawsItsGlyphsInsideItsRectangle) {
  RectTransform& rt = Widget(*canvas_object, "Label", {180, 100});
  Text& t = rt.GetSceneObject().AddComponent<Text>();
  t.SetFontSize(64);
  t.SetAlignment(TextAnchor::MiddleCenter);
  t.SetColor({1, 1, 0, 1});
  t.SetText("HI");
  auto px = Draw();
  int lit = 0, outside = 0, partial = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      auto p = gl->Pixel(px, x, y);
      if (p.r > 0) {
        // Pixels are tested by their centres, hence the added half.
        if (rt.ScreenRect().Contains({x + 0.5f, y + 0.5f}))
          ++lit;
        else
          ++outside;
      }
      // Counts pixels that are neither nearly black nor nearly full, which are the softened edges
      // of the strokes.
      if (p.r > 30 && p.r < 225) ++partial;
      if (p.r > 0) {
        EXPECT_EQ(p.r, p.g) << "yellow";
      }
    }
  EXPECT_GT(lit, 600) << "two capitals 64 pixels high";
  EXPECT_EQ(outside, 0);
  EXPECT_GT(partial, 0) << "smooth edges";
  EXPECT_LT(partial, lit / 3) << "but mostly solid strokes";
  // The bar of the H is solid in its middle, at about 0.37 em above the baseline.
  const PlacedGlyph& h = t.Layout().Glyphs()[0];
  glm::vec2 mid = rt.ScreenCenter();
  // The first glyph is the H, and half its advance leads to its middle. Layout positions are taken
  // from the rectangle's centre here.
  int hx = static_cast<int>(mid.x + (h.x + h.advance / 2));
  EXPECT_EQ(gl->Pixel(px, hx, static_cast<int>(mid.y + t.Layout().Lines()[0].baseline + 0.37f * 64)).r, 255);
}

TEST_F(RenderTest, DrawsIntoTheCurrentViewportAndLeavesTheGlStateAsItWas) {
  ColorBox(*canvas_object, "Full", {200, 200}, {0, 0}, {1, 1, 1, 1});
  gl->Clear(0, 0, 0);
  // A letterboxed viewport, as the renderer sets it for a screen of another shape.
  glViewport(50, 0, 100, 200);
  // Both switches are set to known values beforehand, so the checks at the end show that drawing
  // put them back.
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  ASSERT_TRUE(ui->DrawNow(*world));
  auto px = gl->Read();
  EXPECT_EQ(gl->Pixel(px, 45, 100).r, 0);
  EXPECT_EQ(gl->Pixel(px, 55, 100).r, 255);
  EXPECT_EQ(gl->Pixel(px, 145, 100).r, 255);
  EXPECT_EQ(gl->Pixel(px, 155, 100).r, 0);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  // Starts at -1 so that a failed query cannot pass for program 0.
  GLint program = -1;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  EXPECT_EQ(program, 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderTest, SlicedRoundedPanelsKeepTheirCorners) {
  Image& panel = ColorBox(*canvas_object, "Panel", {180, 120}, {0, 0}, {1, 1, 1, 1});
  panel.SetSpriteName("RoundedRect");
  panel.SetType(ImageType::Sliced);
  // The panel spans 10..190 by 40..160, so the lower left corner's arc is centred on (26, 56), 16
  // in from both sides.
  panel.SetSliceScale(0.5f);  // corners of radius 16
  auto px = Draw();
  // The centre of this pixel, (11.5, 41.5), is about 20.5 from the arc's centre, outside the
  // radius of 16.
  EXPECT_EQ(gl->Pixel(px, 11, 41).r, 0) << "the very corner is cut";
  EXPECT_EQ(gl->Pixel(px, 26, 56).r, 255) << "inside the rounding";
  EXPECT_EQ(gl->Pixel(px, 100, 42).r, 255) << "a straight edge is full";
  EXPECT_EQ(gl->Pixel(px, 100, 100).r, 255);
}

}  // namespace
}  // namespace uitest
