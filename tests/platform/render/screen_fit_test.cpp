// Fitting the logical screen into windows of other shapes and mapping the pointer back.
#include <gtest/gtest.h>

#include "platform/render/ScreenFit.h"

namespace {
using namespace platform;

TEST(ScreenFit, TheLogicalScreenKeepsItsAspectCentredInTheWindow) {
  struct Case {
    int w, h;
    PixelRect want;
  } cases[] = {
      {540, 960, {0, 0, 540, 960}},      // same shape
      {1080, 1920, {0, 0, 1080, 1920}},  // high-DPI drawable of the same window
      {1000, 960, {230, 0, 540, 960}},   // wider: bars left and right
      {540, 1200, {0, 120, 540, 960}},   // taller: bars top and bottom
      {0, 0, {0, 0, 1, 1}},              // a minimised window still gives a picture
  };
  for (const Case& c : cases) EXPECT_EQ(FitLetterbox(c.w, c.h, {1080, 1920}), c.want) << c.w << "x" << c.h;
}

TEST(ScreenFit, WindowPointsMapToLogicalPixelsWithYUp) {
  ScreenSize logical{1080, 1920};
  // A high-DPI window: 540 x 960 points, 1080 x 1920 pixels.
  glm::vec2 centre = WindowToScreen({270, 480}, {540, 960}, {1080, 1920}, logical);
  EXPECT_NEAR(centre.x, 540.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 960.0f, 1e-3f);
  glm::vec2 top_left = WindowToScreen({0, 0}, {540, 960}, {1080, 1920}, logical);
  EXPECT_NEAR(top_left.x, 0.0f, 1e-3f);
  EXPECT_NEAR(top_left.y, 1920.0f, 1e-3f);
  // A wide window with bars: the picture's left edge is at 230 of 1000; the bar maps below 0.
  EXPECT_NEAR(WindowToScreen({230, 960}, {1000, 960}, {1000, 960}, logical).x, 0.0f, 1e-3f);
  EXPECT_NEAR(WindowToScreen({770, 0}, {1000, 960}, {1000, 960}, logical).x, 1080.0f, 1e-3f);
  EXPECT_LT(WindowToScreen({10, 480}, {1000, 960}, {1000, 960}, logical).x, 0.0f);
  glm::vec2 touch = NormalizedWindowToScreen({0.5f, 0.25f}, {540, 960}, logical);
  EXPECT_NEAR(touch.y, 1440.0f, 1e-3f);
}

// The window opens at the size asked for (--screen), shrunk to the display when it does not fit.
TEST(ScreenFit, AWindowTakesTheSizeAskedForOrTheLargestOfItsShapeThatFits) {
  const struct {
    glm::ivec2 wanted, usable, expected;
  } cases[] = {
      {{1080, 1920}, {0, 0}, {1080, 1920}},       // offscreen: no display, as asked
      {{540, 960}, {1920, 1040}, {540, 960}},     // fits: as asked
      {{1080, 1920}, {1920, 1040}, {585, 1040}},  // too tall: the display's height, same shape
      {{1920, 1080}, {1280, 2000}, {1280, 720}},  // too wide: the display's width
      {{4000, 4000}, {800, 600}, {600, 600}},
      {{4, 3}, {0, 0}, {16, 16}},                 // never below 16 x 16
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wanted.x << "x" << c.wanted.y << " on " << c.usable.x << "x" << c.usable.y);
    const glm::ivec2 got = FitWindow(c.wanted, c.usable);
    EXPECT_EQ(got.x, c.expected.x);
    EXPECT_EQ(got.y, c.expected.y);
  }
}

}  // namespace
