// Line renderers and curves: the point list as the aim lines use it, and width profiles.
#include <gtest/gtest.h>

#include <cmath>

#include "RenderTestSupport.h"
#include "platform/render/Curve.h"
#include "platform/render/LineRenderer.h"

namespace {
using namespace platform;

TEST(Curve, HermiteSegmentsHoldTheirEndsAndAnEmptyCurveIsOne) {
  Curve empty;
  // One is the neutral factor, so a line with no width curve keeps its plain width.
  EXPECT_FLOAT_EQ(empty.Evaluate(0.3f), 1.0f);
  Curve line = Curve::Linear(0, 0, 1, 2);
  struct Case {
    float t, want;
  } cases[] = {{-1, 0}, {0, 0}, {0.25f, 0.5f}, {0.5f, 1}, {1, 2}, {3, 2}};
  // The line rises from 0 at time 0 to 2 at time 1, so 0.25 gives 0.5. Times outside the keys,
  // such as -1 and 3, hold the nearest end value.
  for (const Case& c : cases) EXPECT_NEAR(line.Evaluate(c.t), c.want, 1e-5f) << "t=" << c.t;
  Curve ease = Curve::EaseInOut(0, 1);
  EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-5f);
  EXPECT_LT(ease.Evaluate(0.1f), 0.1f);  // flat start
  Curve keyed;
  keyed.AddKey({1.0f, 3.0f, 0, 0});
  keyed.AddKey({0.0f, 1.0f, 0, 0});  // added out of order, kept in order
  EXPECT_FLOAT_EQ(keyed.Keys()[0].time, 0.0f);
  // Both keys have flat slopes, so halfway in time is halfway in value: (1 + 3) / 2 = 2.
  EXPECT_NEAR(keyed.Evaluate(0.5f), 2.0f, 1e-5f);
}

// The motion loops' default shape, (0, 0), (0.5, 1), (1, 0), read outside its keys by each mode.
TEST(Curve, WrapModesRepeatMirrorOrHoldTheKeysSpanOnEachSide) {
  Curve bump({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
  EXPECT_EQ(bump.PreWrapMode(), WrapMode::Loop);  // the default on both sides
  EXPECT_EQ(bump.PostWrapMode(), WrapMode::Loop);
  Curve ramp({{0, 0, 1, 1}, {2, 2, 1, 1}});  // rising, so a mirror shows
  struct Case {
    WrapMode mode;
    const Curve& curve;
    float t, want;
  } cases[] = {
      {WrapMode::Loop, bump, 1.5f, 1},      {WrapMode::Loop, bump, 1001.5f, 1}, {WrapMode::Loop, bump, -0.5f, 1},
      {WrapMode::Loop, bump, 2.0f, 0},      {WrapMode::Loop, ramp, 2.5f, 0.5f}, {WrapMode::Loop, ramp, -0.5f, 1.5f},
      {WrapMode::Loop, ramp, 2.0f, 2},      // the last key itself is inside the span
      {WrapMode::PingPong, ramp, 2.5f, 1.5f}, {WrapMode::PingPong, ramp, 4.5f, 0.5f},
      {WrapMode::PingPong, ramp, -0.5f, 0.5f}, {WrapMode::PingPong, ramp, -3.0f, 1.0f},
      {WrapMode::Clamp, ramp, 7.0f, 2},     {WrapMode::Clamp, ramp, -7.0f, 0},
  };
  for (const Case& c : cases) {
    Curve curve = c.curve;
    curve.SetPreWrapMode(c.mode);
    curve.SetPostWrapMode(c.mode);
    EXPECT_NEAR(curve.Evaluate(c.t), c.want, 1e-4f) << "mode " << static_cast<int>(c.mode) << " t=" << c.t;
  }
  // Each side has its own mode.
  Curve mixed = ramp;
  mixed.SetPreWrapMode(WrapMode::Clamp);
  mixed.SetPostWrapMode(WrapMode::PingPong);
  EXPECT_NEAR(mixed.Evaluate(-1.0f), 0.0f, 1e-5f);
  EXPECT_NEAR(mixed.Evaluate(3.0f), 1.0f, 1e-5f);
  // Keys all at one instant, or a time that is not a number, have nothing to wrap.
  Curve instant({{1, 3, 0, 0}, {1, 5, 0, 0}});
  EXPECT_FLOAT_EQ(instant.Evaluate(9.0f), 5.0f);
  EXPECT_FLOAT_EQ(bump.Evaluate(std::nanf("")), 0.0f);
  // The factories make profiles: they hold their ends.
  EXPECT_EQ(Curve::Linear(0, 0, 1, 2).PostWrapMode(), WrapMode::Clamp);
}

class Lines : public rendertest::WorldTest {
 protected:
  LineRenderer& Line() { return world->CreateObject("Line").AddComponent<LineRenderer>(); }
};

TEST_F(Lines, PointsReadPastTheCountGiveTheLastPoint) {
  LineRenderer& l = Line();
  // Reading from an empty line gives zero instead of failing; only writing outside the points
  // throws, as checked below.
  EXPECT_EQ(l.GetPosition(0), glm::vec3(0));  // no points at all
  l.SetPositions({{1, 0, 0}, {2, 0, 5}});
  EXPECT_EQ(l.GetPosition(1), glm::vec3(2, 0, 5));
  EXPECT_EQ(l.GetPosition(2), glm::vec3(2, 0, 5));
  EXPECT_EQ(l.GetPosition(99), glm::vec3(2, 0, 5));
  l.SetPositionCount(4);  // new points start at the last point
  EXPECT_EQ(l.GetPosition(3), glm::vec3(2, 0, 5));
  l.SetPositionCount(0);
  EXPECT_EQ(l.PositionCount(), 0);
  // A negative count is treated as zero.
  l.SetPositionCount(-3);
  EXPECT_EQ(l.PositionCount(), 0);
  try {
    l.SetPosition(0, {});
    // Reached only if SetPosition did not throw.
    FAIL();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "LineRenderer.SetPosition: index 0 outside the 0 points");
  }
}

TEST_F(Lines, WidthIsTheLerpOfTheEndWidthsShapedByTheCurve) {
  LineRenderer& l = Line();
  l.StartWidth = 0.2f;
  l.EndWidth = 0.1f;
  EXPECT_NEAR(l.WidthAt(0.5f), 0.15f, 1e-6f);
  l.WidthCurve = Curve({{0, 1, 0, 0}, {1, 0, 0, 0}});  // tapers to nothing
  EXPECT_NEAR(l.WidthAt(0.0f), 0.2f, 1e-6f);
  EXPECT_NEAR(l.WidthAt(1.0f), 0.0f, 1e-6f);
  // Halfway, the width lerp gives 0.15 and the curve 0.5, so the product is 0.075.
  EXPECT_NEAR(l.WidthAt(0.5f), 0.075f, 1e-6f);
  EXPECT_NEAR(l.WidthAt(2.0f), 0.0f, 1e-6f);  // clamped to the line's end
}

TEST_F(Lines, BoundsCoverThePointsInWorldOrLocalSpace) {
  LineRenderer& l = Line();
  l.SetPositions({{0, 0, 0}, {2, 0, 4}});
  l.StartWidth = l.EndWidth = 0.2f;
  Bounds b = l.WorldBounds();
  // The box grows by half the line width: 0 - 0.1 at the low end and 4 + 0.1 at the high end.
  EXPECT_NEAR(b.Min().x, -0.1f, 1e-6f);
  EXPECT_NEAR(b.Max().z, 4.1f, 1e-6f);
  l.UseWorldSpace = false;
  l.GetTransform().SetPosition({10, 0, 0});
  // In local space the object's position is added, so the points' centre at x = 1 moves to 11.
  EXPECT_NEAR(l.WorldBounds().center.x, 11.0f, 1e-5f);
}

}  // namespace
