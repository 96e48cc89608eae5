// Following a spline: waiting for the path, the speed along the facing, the loop, the turn-rate
// limit, the vertical stretch, the agent, the forecast, and the stateless helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "../BlocksTest.h"
#include "foundation/CMath.h"
#include "motion/CSplineFollower.h"
#include "motion/CSplineHelper.h"
#include "platform/path/NavMeshAgent.h"
#include "platform/path/Spline.h"

namespace {

using platform::SceneObject;
using platform::Spline;

std::vector<Vec3> Circle(float radius, int n) {
  std::vector<Vec3> pts;
  for (int i = 0; i < n; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(n);
    pts.push_back({radius * std::sin(a), 0.0f, radius * std::cos(a)});
  }
  return pts;
}

float Yaw(const SceneObject& o) {
  const Vec3 f = o.GetTransform().Forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

class Follow : public WorldTest {
 protected:
  Spline& Path(std::vector<Vec3> pts, bool closed) {
    Spline& s = world.CreateObject("Path").AddComponent<Spline>();
    s.SetPoints(std::move(pts), closed);
    return s;
  }
  CSplineFollower& Follower(Spline& s, Vec3 at, float speed) {
    SceneObject& o = world.CreateObject("Mover");
    o.GetTransform().SetPosition(at);
    CSplineFollower& f = o.AddComponent<CSplineFollower>();
    f.Spline = &s;
    f.SpeedMeterPerSec = speed;
    return f;
  }
  Vec3 At(const CSplineFollower& f) const { return f.GetTransform().Position(); }
};

TEST_F(Follow, WaitsForItsSplineAndStartsTheFrameAfterItIsReady) {
  Spline& s = world.CreateObject("Path").AddComponent<Spline>();
  CSplineFollower& f = Follower(s, {0, 0, 0}, 2.0f);
  Frames(3);
  EXPECT_EQ(f.SplineState, ESplineState::Init);
  EXPECT_EQ(At(f), Vec3(0, 0, 0));
  s.SetPoints({{0, 0, 0}, {0, 0, 10}}, false);
  Frames(1);  // reads the length; no motion yet
  EXPECT_EQ(f.SplineState, ESplineState::Ready);
  EXPECT_FLOAT_EQ(f.SplineLengthMeters, 10.0f);
  EXPECT_FLOAT_EQ(f.SplineUnitLengthMeter, 0.1f);
  EXPECT_EQ(At(f), Vec3(0, 0, 0));
  Frames(1);
  EXPECT_NEAR(At(f).z, 0.04f, 1e-4f);
}

TEST_F(Follow, AdvancesBySpeedAlongItsFacingAndNotAcrossIt) {
  Spline& s = Path({{0, 0, 0}, {0, 0, 20}}, false);
  CSplineFollower& along = Follower(s, {0, 0, 2}, 3.0f);
  along.UseSplineForward = true;
  // Facing across the path and kept so: it stays where it is.
  CSplineFollower& across = Follower(s, {0, 0, 2}, 3.0f);
  across.NextPathMode = EPathFollowMode::FollowGameObjectForward;
  across.GetTransform().SetForward({1, 0, 0});
  Frames(2);
  for (int i = 0; i < 10; ++i) {
    const float before = At(along).z;
    Frames(1);
    EXPECT_NEAR(At(along).z - before, 3.0f * 0.02f, 1e-4f);
  }
  EXPECT_NEAR(At(across).z, 2.0f, 1e-4f);
  EXPECT_NEAR(Yaw(across.GetSceneObject()), 90.0f, 1e-3f);
  EXPECT_FALSE(across.UseSplineForward);
  // Facing the path it looks along it.
  EXPECT_NEAR(Yaw(along.GetSceneObject()), 0.0f, 1e-3f);
  EXPECT_TRUE(along.UseSplineForward && along.AlignWithSplineTangent);
}

TEST_F(Follow, KeepsItsSidewaysOffsetAndLapsAClosedPathForEver) {
  Spline& s = Path(Circle(4.0f, 16), true);
  // Authored half a metre to the path's "right" (tangent x up), which on this ring is inward;
  // from then on the offset it stands at is measured and kept.
  CSplineFollower& f = Follower(s, {0, 0, 0}, 5.0f);
  f.RightDistanceFromSpline = -0.5f;
  Frames(2);
  const float offset = f.RightDistanceFromSpline;
  EXPECT_NEAR(offset, -0.5f, 0.02f);
  const float lap = s.Length() / 5.0f;
  float max_distance = 0.0f;
  for (int i = 0; i < static_cast<int>(2.5f * lap / 0.02f); ++i) {
    Frames(1);
    max_distance = std::max(max_distance, f.Distance);
    // Round and round on the same inner ring.
    EXPECT_NEAR(glm::length(At(f)), 3.5f, 0.05f) << "frame " << i;
  }
  EXPECT_LE(max_distance, s.Length());
  EXPECT_NEAR(f.RightDistanceFromSpline, offset, 0.05f);
  EXPECT_GT(f.UpdateCount, 2 * static_cast<int>(lap / 0.02f));
}

TEST_F(Follow, TurnsNoFasterThanItsRateOnceTheFilterIsOn) {
  struct Case {
    float turn_deg;
    bool limited;
  } cases[] = {{10.0f, true}, {-10.0f, true}, {0.5f, false}, {-0.5f, false}};
  Spline& s = Path({{0, 0, 0}, {0, 0, 10}}, false);
  CSplineFollower& f = Follower(s, {0, 0, 0}, 1.0f);
  const Vec3 up(0, 1, 0), prev(0, 0, 1);
  for (const Case& c : cases) {
    const Vec3 wanted = CMath::RotateVec(prev, up, c.turn_deg);
    const Vec3 got = f.FilterForward(wanted, prev, up);
    float turned = CMath::AngleBetweenVectors360(prev, got, up);
    if (turned > 180.0f) turned -= 360.0f;
    // 60 degrees a second over a 0.02 s frame.
    EXPECT_NEAR(turned, c.limited ? std::copysign(1.2f, c.turn_deg) : c.turn_deg, 1e-3f) << c.turn_deg;
    EXPECT_EQ(f.NextPathMode, c.limited ? EPathFollowMode::FollowGameObjectForward : EPathFollowMode::FollowSplineTangent)
        << c.turn_deg;
  }
  // On a right-angled corner reached after the first 100 updates, no frame turns more than that.
  Spline& corner = Path({{0, 0, 0}, {0, 0, 20}, {20, 0, 20}, {60, 0, 20}}, false);
  CSplineFollower& g = Follower(corner, {0, 0, 0}, 5.0f);
  Frames(2);
  float yaw = Yaw(g.GetSceneObject()), largest = 0.0f;
  bool limited = false;
  for (int i = 0; i < 400; ++i) {
    Frames(1);
    const float now = Yaw(g.GetSceneObject());
    largest = std::max(largest, std::abs(now - yaw));
    limited = limited || g.PathFollowMode == EPathFollowMode::FollowGameObjectForward;
    yaw = now;
  }
  EXPECT_LE(largest, 1.2f + 1e-3f);
  EXPECT_TRUE(limited);
  EXPECT_NEAR(yaw, 90.0f, 3.0f);  // it came round in the end
}

TEST_F(Follow, AStraightUpStretchKeepsTheHeadingItHad) {
  // The last leg climbs straight up: its flat tangent has no length.
  Spline& s = Path({{0, 0, 0}, {0, 0, 5}, {0, 5, 5}, {0, 10, 5}}, false);
  CSplineFollower& f = Follower(s, {0, 0, 0}, 1.0f);
  Vec3 tangent(0.0f), right(0.0f);
  f.ComputeSplineVectorsByDistance(2.0f, tangent, right, false);
  const Vec3 before = tangent;
  const float mid_climb = s.TfToDistance(0.85f);
  ASSERT_NEAR(s.GetTangentAtDistance(mid_climb).y, 1.0f, 1e-5f);
  f.ComputeSplineVectorsByDistance(mid_climb, tangent, right, false);
  EXPECT_TRUE(std::isfinite(tangent.x) && std::isfinite(tangent.z) && std::isfinite(right.x));
  EXPECT_EQ(tangent, before);
  // A follower that climbs it stays a number all the way up.
  CSplineFollower& climber = Follower(s, {0, 0, 4}, 2.0f);
  climber.UseSplineForward = true;
  for (int i = 0; i < 200; ++i) {
    Frames(1);
    const Vec3 p = At(climber);
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << "frame " << i;
  }
}

TEST_F(Follow, WithAnAgentTheMoveGoesToTheAgent) {
  Spline& s = Path({{0, 0, 0}, {0, 0, 20}}, false);
  CSplineFollower& f = Follower(s, {0, 0, 1}, 2.0f);
  platform::NavMeshAgent& agent = f.GetSceneObject().AddComponent<platform::NavMeshAgent>();
  f.mNavMeshAgent = &agent;
  f.UseSplineForward = true;
  f.MoveLeft(0.01f);  // a sideways nudge of 1 cm a frame
  f.LimitDistanceRightFromSpline = 0.5f;
  for (int i = 0; i < 100; ++i) f.MoveLeft(0.01f);
  EXPECT_FLOAT_EQ(f.RightDistanceFromSplineCmd, 0.5f);  // the command is bounded
  Frames(12);  // the first reads the spline
  // Eleven frames of 2 m/s along the path, and the nudge along the follower's right (-x here).
  EXPECT_NEAR(agent.TotalMoved().z, 11 * 0.04f, 1e-3f);
  EXPECT_NEAR(agent.TotalMoved().x, -11 * 0.01f, 1e-4f);
  EXPECT_NEAR(glm::length(f.NavMeshAgentMoveCommand - Vec3(-0.01f, 0, 0.04f)), 0.0f, 1e-4f);
  Vec3 p;
  glm::quat q;
  EXPECT_FALSE(f.ForecastWorldPose(1.0f, p, q));  // the nudges are a player's
}

TEST_F(Follow, ForecastsWhereTheFramesWillTakeIt) {
  Spline& s = Path({{0, 0, 0}, {6, 0, 4}, {2, 0, 9}, {-4, 0, 6}, {-3, 0, 1}}, true);
  CSplineFollower& f = Follower(s, {0.3f, 0, 0.2f}, 3.0f);
  Vec3 p;
  glm::quat q;
  EXPECT_FALSE(f.ForecastWorldPose(1.0f, p, q));  // not reading its spline yet
  Frames(5);
  // Predict, then play the same seconds and compare.
  Vec3 want[3];
  glm::quat want_rot[3];
  const float times[3] = {0.5f, 2.0f, 4.7f};
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(f.ForecastWorldPose(times[i], want[i], want_rot[i]));
  int frames = 0;
  for (int i = 0; i < 3; ++i) {
    const int target = static_cast<int>(std::lround(times[i] / 0.02f));
    Frames(target - frames);
    frames = target;
    EXPECT_LT(glm::length(At(f) - want[i]), 0.01f) << times[i] << " s ahead";
    EXPECT_GT(std::abs(glm::dot(f.GetTransform().Rotation(), want_rot[i])), 0.9999f) << times[i] << " s ahead";
  }
  // A follower switched off stays where it is.
  f.SetEnabled(false);
  ASSERT_TRUE(f.ForecastWorldPose(3.0f, p, q));
  EXPECT_EQ(p, At(f));
}

TEST_F(Follow, CopyToHandsOverThePathAndWhereItStands) {
  Spline& s = Path({{0, 0, 0}, {0, 0, 20}}, false);
  CSplineFollower& f = Follower(s, {0.5f, 0, 3}, 2.0f);
  Frames(4);
  CSplineFollower& g = Follower(s, {9, 9, 9}, 1.0f);
  g.Spline = nullptr;
  f.CopyTo(g);
  EXPECT_EQ(g.Spline.Get(), &s);
  EXPECT_FLOAT_EQ(g.Distance, f.Distance);
  EXPECT_FLOAT_EQ(g.RightDistanceFromSpline, f.RightDistanceFromSpline);
}

class Helpers : public Follow {};

TEST_F(Helpers, TfArithmeticWrapsRoundTheSpline) {
  Spline& s = Path({{0, 0, 0}, {0, 0, 10}}, false);
  EXPECT_NEAR(CSplineHelper::GetTfFrom(s, 0.0f, -2.0f), 0.8f, 1e-4f);  // back past the start
  EXPECT_NEAR(CSplineHelper::GetTfFrom(s, 0.9f, 3.0f), 0.2f, 1e-4f);   // on past the end
  EXPECT_NEAR(CSplineHelper::GetTfFrom(s, 0.3f, 2.0f), 0.5f, 1e-4f);
  EXPECT_NEAR(CSplineHelper::GetDeltaTfAround(s, 0.9f, 3.0f), 0.3f, 1e-4f);
  EXPECT_NEAR(CSplineHelper::AddTf(0.7f, 0.5f), 0.2f, 1e-6f);
  EXPECT_NEAR(CSplineHelper::SubstractTf(0.2f, 0.5f), 0.7f, 1e-6f);
  struct Case {
    float tf1, tf2, delta;
    bool forward;
  } cases[] = {{0.05f, 0.95f, 0.2f, true},  // 0.1 ahead across the wrap
               {0.5f, 0.95f, 0.2f, false},
               {0.6f, 0.5f, 0.0f, true},  // any positive difference
               {0.5f, 0.5f, 0.5f, false}};
  for (const Case& c : cases)
    EXPECT_EQ(CSplineHelper::IsInForward(c.tf1, c.tf2, c.delta), c.forward) << c.tf1 << " vs " << c.tf2;
  EXPECT_TRUE(CSplineHelper::IsPositionInForward(s, {0, 0, 6}, 0.5f, 1.0f));
  EXPECT_FALSE(CSplineHelper::IsPositionInForward(s, {0, 0, 4}, 0.5f, 1.0f));
}

TEST_F(Helpers, DirectionsSidewaysDistanceAndTurns) {
  Spline& s = Path({{0, 0, 0}, {0, 0, 10}}, false);
  // "Right" is tangent x up: -x for a path along +z.
  EXPECT_NEAR(glm::length(CSplineHelper::GetRightVecFast(s, 0.5f) - Vec3(-1, 0, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(CSplineHelper::GetRight(s, {-2, 0, 5}), 2.0f, 1e-4f);
  EXPECT_NEAR(CSplineHelper::GetRight(s, {1.5f, 0, 5}), -1.5f, 1e-4f);
  SSplineVecs v;
  CSplineHelper::GetVecsFast(s, {3, 0, 5}, v);
  EXPECT_NEAR(glm::length(v.Tangent - Vec3(0, 0, 1)), 0.0f, 1e-5f);
  EXPECT_EQ(v.Up, Vec3(0, 1, 0));
  EXPECT_NEAR(glm::length(v.Right - Vec3(1, 0, 0)), 0.0f, 1e-5f);  // Up x Tangent
  EXPECT_NEAR(glm::length(CSplineHelper::GetTangentVecFast(s, {4, 0, 1}) - Vec3(0, 0, 1)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(CSplineHelper::GetPostion(s, 0.9f, 2.0f, 0.5f) - Vec3(0, 0.5f, 1)), 0.0f, 1e-3f);
  // An L: straight, then a turn to +x, positive about world up as the angle helper counts it.
  Spline& bend = Path({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {30, 0, 10}, {50, 0, 10}}, false);
  const float right_turn = CSplineHelper::GetTurnAngleDeg(bend, 0.0f, 30.0f, 0.5f, 4);
  EXPECT_NEAR(std::abs(right_turn), 90.0f, 2.0f);
  EXPECT_NEAR(CSplineHelper::GetTurnAngleDeg(s, 0.1f, 5.0f, 0.5f, 4), 0.0f, 1e-3f);
  Spline& other = Path({{0, 0, 0}, {0, 0, 10}, {-10, 0, 10}, {-30, 0, 10}, {-50, 0, 10}}, false);
  EXPECT_NEAR(CSplineHelper::GetTurnAngleDeg(other, 0.0f, 30.0f, 0.5f, 4), -right_turn, 1e-3f);
  // No samples is one sample, not a division by zero.
  const Vec3 one = CSplineHelper::GetFilteredTangent(s, 0.5f, 1.0f, 0);
  EXPECT_NEAR(glm::length(one - Vec3(0, 0, 1)), 0.0f, 1e-5f);
}

}  // namespace
