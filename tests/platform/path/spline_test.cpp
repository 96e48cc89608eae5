// The spline: its length against shapes of known length, the Tf/distance conversion, nearest
// points, closed loops, world placement, the ready flag and its drawn line.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/path/NavMeshAgent.h"
#include "platform/path/Spline.h"
#include "platform/path/SplineLine.h"
#include "platform/render/LineRenderer.h"

namespace {
using namespace platform;

std::vector<glm::vec3> Circle(float radius, int n) {
  std::vector<glm::vec3> pts;
  for (int i = 0; i < n; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(n);
    pts.push_back({radius * std::sin(a), 0.0f, radius * std::cos(a)});
  }
  return pts;
}

class Splines : public ::testing::Test {
 protected:
  Spline& Make(std::vector<glm::vec3> pts, bool closed, glm::vec3 at = glm::vec3(0.0f)) {
    SceneObject& o = world.CreateObject("Path");
    o.GetTransform().SetPosition(at);
    Spline& s = o.AddComponent<Spline>();
    s.SetPoints(std::move(pts), closed);
    return s;
  }
  World world{std::make_unique<FixedClock>(0.02)};
};

TEST_F(Splines, LengthOfALineAndOfACircle) {
  // Evenly spaced points on a line give the line; two points are a straight segment.
  Spline& line = Make({{0, 0, 0}, {0, 0, 2.5f}, {0, 0, 5}, {0, 0, 7.5f}, {0, 0, 10}}, false);
  ASSERT_TRUE(line.IsReady());
  EXPECT_NEAR(line.Length(), 10.0f, 1e-4f);
  EXPECT_NEAR(line.GetPositionAtDistance(7.0f).z, 7.0f, 1e-4f);
  EXPECT_NEAR(Make({{1, 0, 1}, {4, 0, 5}}, false).Length(), 5.0f, 1e-4f);
  // A closed loop through points on a circle approaches its circumference.
  struct Case {
    int points;
    float tolerance;  // relative
  } cases[] = {{8, 5e-3f}, {16, 5e-4f}, {32, 1e-4f}};
  for (const Case& c : cases) {
    Spline& ring = Make(Circle(3.0f, c.points), true);
    ASSERT_TRUE(ring.IsReady());
    EXPECT_NEAR(ring.Length() / (glm::two_pi<float>() * 3.0f), 1.0f, c.tolerance) << c.points << " points";
    // Every point of the curve lies on the circle (to the same order).
    for (float tf = 0.0f; tf < 1.0f; tf += 0.037f)
      EXPECT_NEAR(glm::length(ring.GetPosition(tf)), 3.0f, 3.0f * c.tolerance * 4.0f) << c.points << " tf=" << tf;
  }
}

TEST_F(Splines, TfAndDistanceRoundTripAndClampAtTheEnds) {
  // Unevenly spaced points: Tf is far from proportional to distance here.
  Spline& s = Make({{0, 0, 0}, {0.5f, 0, 1}, {4, 0, 2}, {5, 0, 9}, {2, 0, 12}}, false);
  ASSERT_TRUE(s.IsReady());
  for (float d = 0.0f; d <= s.Length(); d += s.Length() / 37.0f) {
    const float tf = s.DistanceToTf(d);
    EXPECT_NEAR(s.TfToDistance(tf), d, 2e-4f) << d;
  }
  for (float tf = 0.0f; tf <= 1.0f; tf += 0.031f) EXPECT_NEAR(s.DistanceToTf(s.TfToDistance(tf)), tf, 1e-5f) << tf;
  // Segment i starts at Tf = i / 4 and at its control point.
  EXPECT_NEAR(glm::length(s.GetPosition(0.5f) - glm::vec3(4, 0, 2)), 0.0f, 1e-5f);
  // Distance grows with Tf.
  float last = -1.0f;
  for (float tf = 0.0f; tf <= 1.0f; tf += 0.01f) {
    EXPECT_GT(s.TfToDistance(tf), last);
    last = s.TfToDistance(tf);
  }
  EXPECT_FLOAT_EQ(s.TfToDistance(-0.5f), 0.0f);
  EXPECT_FLOAT_EQ(s.TfToDistance(1.5f), s.Length());
  EXPECT_FLOAT_EQ(s.DistanceToTf(-3.0f), 0.0f);
  EXPECT_FLOAT_EQ(s.DistanceToTf(s.Length() + 3.0f), 1.0f);
  EXPECT_FLOAT_EQ(s.DistanceToTf(NAN), 0.0f);
}

TEST_F(Splines, TangentsAndTheFastFormsAgreeWithTheCurve) {
  Spline& s = Make(Circle(4.0f, 12), true);
  for (float tf = 0.0f; tf < 1.0f; tf += 0.043f) {
    const glm::vec3 p = s.GetPosition(tf);
    EXPECT_LT(glm::length(s.GetPositionFast(tf) - p), 5e-3f) << tf;
    const glm::vec3 t = s.GetTangent(tf);
    EXPECT_NEAR(glm::length(t), 1.0f, 1e-5f);
    // On a circle the tangent is square to the radius, and the loop turns the way its points do.
    EXPECT_NEAR(glm::dot(t, glm::normalize(p)), 0.0f, 2e-2f) << tf;
    EXPECT_GT(glm::dot(glm::cross(p, t), glm::vec3(0, 1, 0)), 0.0f) << tf;
    EXPECT_GT(glm::dot(s.GetTangentFast(tf), t), 0.999f) << tf;
    EXPECT_EQ(s.GetUp(tf), glm::vec3(0, 1, 0));
  }
  // A closed loop has no seam: the end meets the start with the same heading.
  EXPECT_LT(glm::length(s.GetPosition(1.0f) - s.GetPosition(0.0f)), 1e-5f);
  EXPECT_GT(glm::dot(s.GetTangent(0.9999f), s.GetTangent(0.0f)), 0.999f);
}

TEST_F(Splines, NearestPointOnOpenAndClosedCurves) {
  Spline& ring = Make(Circle(3.0f, 16), true);
  struct Case {
    glm::vec3 query;
  } cases[] = {{{5, 0, 0}}, {{0, 2, 1}}, {{-2.1f, 0, -2.1f}}, {{0.01f, 0, 7}}, {{0, 0, -0.5f}}};
  for (const Case& c : cases) {
    const float tf = ring.GetNearestPointTf(c.query);
    ASSERT_GE(tf, 0.0f);
    ASSERT_LT(tf, 1.0f);
    // No sampled point of the curve is nearer than the one found.
    const float found = glm::length(ring.GetPosition(tf) - c.query);
    for (float u = 0.0f; u < 1.0f; u += 0.001f)
      EXPECT_GE(glm::length(ring.GetPosition(u) - c.query), found - 1e-4f) << "query " << c.query.x << "," << c.query.z;
  }
  // Just after the seam of the loop the answer is near 0, just before it near 1.
  EXPECT_LT(ring.GetNearestPointTf({0.1f, 0, 3.2f}), 0.02f);
  EXPECT_GT(ring.GetNearestPointTf({-0.1f, 0, 3.2f}), 0.98f);
  // Beyond the ends of an open curve the ends are nearest.
  Spline& line = Make({{0, 0, 0}, {0, 0, 5}, {3, 0, 9}}, false);
  EXPECT_FLOAT_EQ(line.GetNearestPointTf({0, 0, -4}), 0.0f);
  EXPECT_FLOAT_EQ(line.GetNearestPointTf({6, 0, 13}), 1.0f);
  const glm::vec3 q(1, 0, 2.5f);
  const float found = glm::length(line.GetPosition(line.GetNearestPointTf(q)) - q);
  for (float u = 0.0f; u <= 1.0f; u += 0.001f) EXPECT_GE(glm::length(line.GetPosition(u) - q), found - 1e-4f);
}

TEST_F(Splines, PointsAreInTheObjectsSpaceAndFollowItWhenItMoves) {
  Spline& s = Make({{0, 0, 0}, {0, 0, 4}}, false, {10, 0, 0});
  EXPECT_NEAR(glm::length(s.GetPosition(0.5f) - glm::vec3(10, 0, 2)), 0.0f, 1e-5f);
  SceneObject& o = s.GetSceneObject();
  o.GetTransform().SetEulerAngles({0, 90, 0});  // +z turns to +x
  o.GetTransform().SetLocalScale({2, 2, 2});
  const uint32_t before = s.Version();
  world.Step();  // the move is seen late in the frame
  EXPECT_GT(s.Version(), before);
  EXPECT_NEAR(s.Length(), 8.0f, 1e-4f);
  EXPECT_NEAR(glm::length(s.GetPosition(1.0f) - glm::vec3(18, 0, 0)), 0.0f, 1e-4f);
  EXPECT_GT(glm::dot(s.GetTangent(0.3f), glm::vec3(1, 0, 0)), 0.9999f);
  // Standing still rebuilds nothing.
  const uint32_t built = s.Version();
  world.Step();
  EXPECT_EQ(s.Version(), built);
}

TEST_F(Splines, TooFewPointsLeaveItUnbuiltAndSaySo) {
  ScopedLogCapture log;
  // Added by code with no points, it says nothing until its first frame.
  Spline& unset = world.CreateObject("Path").AddComponent<Spline>();
  EXPECT_TRUE(log.Sink().Lines().empty());
  world.Step();
  EXPECT_FALSE(unset.IsReady());
  EXPECT_TRUE(log.Sink().Contains(
      "Spline on 'Path': field 'Points' holds 0 distinct points; an open spline needs 2; it stays unbuilt"));
  struct Case {
    std::vector<glm::vec3> pts;
    bool closed;
    const char* message;
  } cases[] = {
      {{{1, 0, 1}, {1, 0, 1}}, false,
       "Spline on 'Path': field 'Points' holds 1 distinct points; an open spline needs 2; it stays unbuilt"},
      {{{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, true,
       "Spline on 'Path': field 'Points' holds 2 distinct points; a closed spline needs 3; it stays unbuilt"},
  };
  for (const Case& c : cases) {
    log.Sink().Clear();
    Spline& s = Make(c.pts, c.closed);
    EXPECT_FALSE(s.IsReady());
    EXPECT_EQ(s.Length(), 0.0f);
    EXPECT_EQ(s.GetNearestPointTf({1, 2, 3}), -1.0f);
    EXPECT_EQ(s.GetPosition(0.5f), glm::vec3(0.0f));
    EXPECT_TRUE(log.Sink().Contains(c.message)) << c.message;
  }
  // Points given later make it ready.
  Spline& late = world.CreateObject("Late").AddComponent<Spline>();
  late.SetPoints({{0, 0, 0}, {3, 0, 4}}, false);
  EXPECT_TRUE(late.IsReady());
  EXPECT_NEAR(late.Length(), 5.0f, 1e-4f);
}

TEST_F(Splines, TheLineDrawsThePathAndRedrawsOnlyWhenItChanges) {
  SceneObject& o = world.CreateObject("Track");
  Spline& s = o.AddComponent<Spline>();
  LineRenderer& line = o.AddComponent<LineRenderer>();
  SplineLine& drawn = o.AddComponent<SplineLine>();
  drawn.HeightMeter = 0.02f;
  s.SetPoints(Circle(2.0f, 8), true);
  world.Step();
  ASSERT_GT(line.PositionCount(), 8);
  // A closed loop's line ends where it starts, every point on the path, raised.
  EXPECT_LT(glm::length(line.GetPosition(0) - line.GetPosition(line.PositionCount() - 1)), 1e-4f);
  for (int i = 0; i < line.PositionCount(); ++i) {
    const glm::vec3 p = line.GetPosition(i);
    EXPECT_NEAR(p.y, 0.02f, 1e-6f);
    EXPECT_NEAR(glm::length(glm::vec3(p.x, 0, p.z)), 2.0f, 0.03f);
  }
  line.SetPositions({});  // nothing redraws a path that did not change
  world.Step();
  EXPECT_EQ(line.PositionCount(), 0);
  s.SetPoints({{0, 0, 0}, {0, 0, 3}}, false);
  world.Step();
  EXPECT_NEAR(line.GetPosition(line.PositionCount() - 1).z, 3.0f, 1e-4f);
}

TEST(NavMeshAgent, MovesByTheOffsetsGivenAndRefusesNonFiniteOnes) {
  World world{std::make_unique<FixedClock>(0.02)};
  SceneObject& o = world.CreateObject("Agent");
  o.GetTransform().SetPosition({1, 0, 1});
  NavMeshAgent& agent = o.AddComponent<NavMeshAgent>();
  agent.Move({0.5f, 0, 2});
  agent.Move({NAN, 0, 0});
  EXPECT_EQ(o.GetTransform().Position(), glm::vec3(1.5f, 0, 3));
  EXPECT_EQ(agent.TotalMoved(), glm::vec3(0.5f, 0, 2));
}

}  // namespace
