/*
 * Checks the vector, angle, scalar, projection and rectangle helpers against values that can be
 * worked out by hand. Most cases use three unit axes, with +z forward, +x right and +y up, so a
 * positive turn about up goes from forward to right. Plain functions are tested from tables, while
 * turns that take a ramp need the controllable game clock of ClockTest. Boundary cases record on
 * which side an exact limit, a NaN or a degenerate direction falls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "TestClock.h"
#include "foundation/CMath.h"
#include "foundation/CRampGeneric.h"
#include "foundation/CRectangle.h"
#include "foundation/CUnitConversion.h"
#include "foundation/VectorMath.h"

namespace {

const Vec3 kForward{0, 0, 1};
const Vec3 kRight{1, 0, 0};
const Vec3 kUp{0, 1, 0};
// Sine and cosine of 45 degrees, so {kHalfRoot, 0, kHalfRoot} is the unit vector halfway between
// forward and right.
const float kHalfRoot = std::sqrt(0.5f);

// Compares each component on its own, so a failure shows which one is off; `what` names the case.
void ExpectVecNear(const Vec3& got, const Vec3& want, const char* what, float tol = 1e-5f) {
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
  EXPECT_NEAR(got.z, want.z, tol) << what;
}

// ---- angles ----

TEST(MathAngles, AngleBetweenVectors360CountsOneWayRoundUp) {
  struct Case {
    Vec3 to;
    float expected;
  };
  const Case cases[] = {
      {kRight, 90.0f},
      {-kRight, 270.0f},
      {-kForward, 180.0f},
      {kForward, 0.0f},
      {glm::normalize(kForward + kRight), 45.0f},
      {glm::normalize(kForward - kRight), 315.0f},
      {kRight * 3.0f, 90.0f},  // lengths do not matter
  };
  for (const Case& c : cases)
    EXPECT_NEAR(CMath::AngleBetweenVectors360(kForward, c.to, kUp), c.expected, 1e-4f)
        << c.to.x << "," << c.to.y << "," << c.to.z;
  // Turned the other way round the same pair reads the complement.
  EXPECT_NEAR(CMath::AngleBetweenVectors360(kForward, kRight, -kUp), 270.0f, 1e-4f);
}

TEST(MathAngles, AngleBetweenVectors360StaysBelow360) {
  // A hair to the left of forward: -tiny + 360 rounds to 360 in float.
  const float a = CMath::AngleBetweenVectors360(kForward, Vec3(-1e-9f, 0, 1), kUp);
  // The range is half open: a full turn has to read as some value below 360, whichever end it
  // lands near.
  EXPECT_GE(a, 0.0f);
  EXPECT_LT(a, 360.0f);
}

TEST(MathAngles, SignedAngleIsUnsigned) {
  // Despite its name the function gives the plain angle between the directions, from 0 to 180, so
  // left and right read the same.
  EXPECT_NEAR(CMath::SignedAngle(kForward, -kRight), 90.0f, 1e-4f);  // left: 90, not -90
  EXPECT_NEAR(CMath::SignedAngle(kForward, kRight), 90.0f, 1e-4f);
  EXPECT_NEAR(CMath::SignedAngle(kForward * 5.0f, -kForward), 180.0f, 1e-4f);
  // A zero vector has no direction; the answer is defined as 0 instead of NaN.
  EXPECT_EQ(CMath::SignedAngle(Vec3(0), kForward), 0.0f);
}

TEST(MathAngles, GetAngleDoesNotClamp) {
  EXPECT_NEAR(CMath::GetAngle(kForward, kRight), 90.0f, 1e-4f);
  // The dot product is 1.0001, outside the domain of acos, so the result is NaN. Callers have to
  // pass unit vectors.
  EXPECT_TRUE(std::isnan(CMath::GetAngle(Vec3(0, 0, 1.0001f), kForward)));
}

// ---- rotation ----

TEST(MathRotation, RotateVecFollowsTheRightHandRuleAndNormalises) {
  struct Case {
    const char* name;
    Vec3 vec, axis;
    float deg;
    Vec3 expected;
  };
  const Case cases[] = {
      {"no turn still normalises", {0, 0, 2}, kUp, 0.0f, {0, 0, 1}},
      {"forward about up", kForward, kUp, 90.0f, kRight},
      {"forward about up, negative", kForward, kUp, -90.0f, -kRight},
      {"forward about right tips down", kForward, kRight, 90.0f, -kUp},
      {"axis length does not matter", kForward * 3.0f, kUp * 7.0f, 45.0f, {kHalfRoot, 0, kHalfRoot}},
  };
  for (const Case& c : cases) ExpectVecNear(CMath::RotateVec(c.vec, c.axis, c.deg), c.expected, c.name);
}

TEST(MathRotation, RotatePointAroundKeepsTheDistance) {
  // The offset from the pivot is (2,0,0); a quarter turn about up makes it (0,0,-2), and adding
  // the pivot back gives (1,0,-1).
  ExpectVecNear(CMath::RotatePointAround({3, 0, 1}, {1, 0, 1}, kUp, 90.0f), {1, 0, -1}, "about (1,0,1)");
}

TEST(MathRotation, RightAndLookRotation) {
  ExpectVecNear(CMath::GetRight(kUp, kForward), kRight, "right");
  // The up hint is perpendicular to the forward direction, so the rotated up axis matches it
  // exactly once normalised.
  const glm::quat q = CMath::ComputeQuaternion(kRight, {0, 1, 0.5f});
  ExpectVecNear(q * kForward, kRight, "forward axis");
  ExpectVecNear(q * kUp, glm::normalize(Vec3(0, 1, 0.5f)), "up axis");
  // MakeNormal hands back its first argument here, neither normalised nor changed by the second.
  ExpectVecNear(CMath::MakeNormal({1, 2, 3}, kUp), {1, 2, 3}, "unchanged");
}

TEST(MathRotation, InterpVecTurnsTowardTheCommandAboutTheAxis) {
  ExpectVecNear(CMath::InterpVec(kForward, kRight, kUp, 1.0f, nullptr), kRight, "full turn right");
  ExpectVecNear(CMath::InterpVec(kForward, -kRight, kUp, 1.0f, nullptr), -kRight, "full turn left");
  // The fourth argument is the share of the angle to turn: half of 90 degrees is 45. With a null
  // ramp the turn takes effect at once.
  ExpectVecNear(CMath::InterpVec(kForward, kRight, kUp, 0.5f, nullptr), {kHalfRoot, 0, kHalfRoot}, "half way");
}

class MathRampedTurn : public ClockTest {};

TEST_F(MathRampedTurn, InterpVecWithARampTurnsAtTheRampRate) {
  CRampGeneric ramp;
  ramp.SetRampRate(90.0f);  // degrees per second
  ramp.Start(0.0f);
  SetGameTime(0.5);
  // The ramp has run for 0.5 s at 90 degrees per second, so 45 of the 90 degrees are done. The
  // call itself sets the ramp's target to the full angle, as the next check shows.
  ExpectVecNear(CMath::InterpVec(kForward, kRight, kUp, 1.0f, &ramp), {kHalfRoot, 0, kHalfRoot}, "five-argument");
  EXPECT_FLOAT_EQ(ramp.GetTargetVal(), 90.0f);

  CRampGeneric left;
  left.SetRampRate(90.0f);
  // The clock already stands at 0.5 here, so moving it to 1.0 gives this ramp half a second as
  // well, again 45 degrees.
  left.Start(0.0f);
  SetGameTime(1.0);
  ExpectVecNear(CMath::InterpVec(kForward, -kRight, kUp, left), {-kHalfRoot, 0, kHalfRoot}, "four-argument, left");
}

TEST(MathRotation, FilterVecTurnsAtMostTheRateTimesTheTime) {
  struct Case {
    const char* name;
    Vec3 prev, curr;
    float rate, dt;
    Vec3 expected;
  };
  // The permitted turn is rate times dt: 90 * 0.5 = 45 degrees stops halfway, while 90 * 2 = 180
  // exceeds the 90 needed and ends on the command. The vector (-1,0,-1) lies 135 degrees to the
  // left or 225 to the right. Inputs of equal direction skip the turn, so the result there keeps
  // the length of curr.
  const Case cases[] = {
      {"limited", kForward, kRight, 90.0f, 0.5f, {kHalfRoot, 0, kHalfRoot}},
      {"reaches the command", kForward, kRight, 90.0f, 2.0f, kRight},
      {"the short way to the left", kForward, -kRight, 90.0f, 0.5f, {-kHalfRoot, 0, kHalfRoot}},
      {"past 180 the short way round", kForward, glm::normalize(Vec3(-1, 0, -1)), 90.0f, 10.0f,
       glm::normalize(Vec3(-1, 0, -1))},
      {"result is unit", kForward * 4.0f, kRight * 2.0f, 90.0f, 10.0f, kRight},
      {"same direction returns curr as given", {0, 0, 1}, {0, 0, 3}, 90.0f, 0.5f, {0, 0, 3}},
  };
  for (const Case& c : cases) ExpectVecNear(CMath::FilterVec(c.prev, c.curr, kUp, c.rate, c.dt), c.expected, c.name);
}

TEST(MathRotation, FilterVecOfOppositeDirectionsTurnsAboutUpTheRightHandWay) {
  // No turning axis comes from the two directions; the turn is made about `up`, positive.
  ExpectVecNear(CMath::FilterVec(kForward, -kForward, kUp, 90.0f, 0.5f), {kHalfRoot, 0, kHalfRoot}, "45 degrees");
  ExpectVecNear(CMath::FilterVec(kForward, -kForward, kUp, 90.0f, 1.0f), kRight, "90 degrees");
  // 450 degrees are permitted, but the turn is capped at the 180 that separate the two directions.
  ExpectVecNear(CMath::FilterVec(kForward, -kForward, kUp, 90.0f, 5.0f), -kForward, "half turn lands on curr");
  ExpectVecNear(CMath::FilterVec(kRight * 2.0f, -kRight, kUp, 90.0f, 1.0f), -kForward, "from right");
  // A tilted `up` still turns within the plane perpendicular to prev.
  ExpectVecNear(CMath::FilterVec(kForward, -kForward, {0, 1, 1}, 90.0f, 1.0f), kRight, "tilted up");
}

TEST(MathRotation, FilterVecOfOppositeDirectionsAlongUpStillGivesAUnitTurn) {
  // Here `up` is parallel to prev and gives no axis either. Which way the turn goes is left open;
  // the result just has to be a unit vector 90 degrees from prev.
  const Vec3 out = CMath::FilterVec(kUp, -kUp, kUp, 90.0f, 1.0f);
  EXPECT_NEAR(glm::length(out), 1.0f, 1e-5f);
  EXPECT_NEAR(glm::dot(out, kUp), 0.0f, 1e-5f);
  // All but opposite: the cross product is too short to normalise.
  const Vec3 near = CMath::FilterVec(kForward, {1e-7f, 0, -1}, kUp, 90.0f, 1.0f);
  EXPECT_NEAR(glm::length(near), 1.0f, 1e-5f);
  EXPECT_NEAR(glm::dot(near, kForward), 0.0f, 1e-4f);
}

TEST(MathRotation, CoordinateOnCelestialSphere) {
  ExpectVecNear(CMath::GetCoordinateOnCelestionSphere(2.0f, 0.0f, 0.0f), {0, 0, 2}, "origin");
  // The second argument is in hours, 24 to a full circle, so one hour is 15 degrees.
  ExpectVecNear(CMath::GetCoordinateOnCelestionSphere(1.0f, 6.0f, 0.0f), kRight, "6 hours is 90 degrees");
  // Declination is in degrees: the height is sin 30 = 0.5 and the rest, cos 30 = sqrt(0.75), stays
  // along z.
  ExpectVecNear(CMath::GetCoordinateOnCelestionSphere(1.0f, 0.0f, 30.0f), {0, 0.5f, std::sqrt(0.75f)},
                "declination lifts");
}

// ---- scalars ----

TEST(MathScalars, ZeroTest) {
  EXPECT_TRUE(CMath::IsZero(1e-5f));
  EXPECT_TRUE(CMath::IsZero(-1e-5f));
  EXPECT_FALSE(CMath::IsZero(2e-5f));
  // The tolerance itself still counts as zero.
  EXPECT_TRUE(CMath::IsZero(0.5f, 0.5f));
  EXPECT_FALSE(CMath::IsZero(0.51f, 0.5f));
}

TEST(MathScalars, Limits) {
  struct Case {
    float val, lim, expected;
    bool limited;
  };
  // A value exactly on the limit is not reported as limited.
  const Case two_sided[] = {{5, 3, 3, true}, {-5, 3, -3, true}, {3, 3, 3, false}, {1, 3, 1, false}};
  for (const Case& c : two_sided) {
    // Starts with the opposite of the expected flag, so the check fails if the function leaves the
    // flag unwritten.
    bool limited = !c.limited;
    EXPECT_EQ(CMath::LimitTwoSided(c.val, c.lim, limited), c.expected) << c.val;
    EXPECT_EQ(limited, c.limited) << c.val;
  }
  EXPECT_EQ(CMath::AddAndLimitTwoSided(2, 1, 3), 3);
  EXPECT_EQ(CMath::AddAndLimitTwoSided(-2, -1, 3), -3);
  EXPECT_EQ(CMath::AddAndLimitTwoSided(1, 1, 3), 2);

  EXPECT_EQ(CMath::LimitValLowerUpper(5, 10, 0), 0) << "lower above upper: the upper test wins";
  EXPECT_EQ(CMath::LimitValLowerUpper(-1, 0, 10), 0);
  EXPECT_EQ(CMath::LimitValLowerUpper(11, 0, 10), 10);
  EXPECT_EQ(CMath::LimitValLowerUpper(4, 0, 10), 4);
  // Comparisons with NaN are false, so neither limit applies and the NaN passes through to the
  // caller.
  EXPECT_TRUE(std::isnan(CMath::LimitValLowerUpper(std::nanf(""), 0, 10)));
}

TEST(MathScalars, RangeTests) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::nanf("");
  EXPECT_TRUE(CMath::CheckRangeLowerInclusiveUpperExclusive(0.05f, 0.05f, inf));
  EXPECT_FALSE(CMath::CheckRangeLowerInclusiveUpperExclusive(4, 2, 4));
  EXPECT_TRUE(CMath::CheckRangeLowerInclusiveUpperExclusive(2, 2, 4));
  // A NaN is in no range, even an unbounded one, because the comparison with a bound fails.
  EXPECT_FALSE(CMath::CheckRangeLowerInclusiveUpperExclusive(nan, 0.0f, inf));
  EXPECT_TRUE(CMath::CheckRangeLowerInclusiveUpperInclusive(4, 2, 4));
  EXPECT_TRUE(CMath::CheckRangeLowerInclusiveUpperInclusive(4.0f, 2.0f, 4.0f));
  EXPECT_FALSE(CMath::CheckRangeLowerInclusiveUpperInclusive(4.5f, 2.0f, 4.0f));
  EXPECT_FALSE(CMath::CheckRangeLowerInclusiveUpperInclusive(nan, -inf, inf));
  // The lower bound belongs to the range and the upper one does not.
  EXPECT_TRUE(CMath::IsInBound(1.0f, 1.0f, 2.0f));
  EXPECT_FALSE(CMath::IsInBound(2.0f, 1.0f, 2.0f));
}

TEST(MathScalars, LerpLimitedAndSpeed) {
  // The last argument is the control value: 2 lies halfway between 1 and 3, giving 5. Outside that
  // range the result stays at the nearer end.
  EXPECT_FLOAT_EQ(CMath::LerpLimited(0, 10, 1, 3, 2), 5);
  EXPECT_FLOAT_EQ(CMath::LerpLimited(0, 10, 1, 3, -4), 0);
  EXPECT_FLOAT_EQ(CMath::LerpLimited(0, 10, 1, 3, 9), 10);
  // The share is (2.5 - 3) / (1 - 3) = 0.25, so the result is a quarter of the way from 10 to 0.
  EXPECT_FLOAT_EQ(CMath::LerpLimited(10, 0, 3, 1, 2.5f), 7.5f);  // falling control range
  // Kinetic energy grows with the square of speed, so four times the energy doubles 3 to 6.
  EXPECT_FLOAT_EQ(CMath::GetSpeedFormScaledKineticEnergy(3, 4), 6);
  EXPECT_FLOAT_EQ(CUnitConversion::MeterPerSecToKilometersPerHour(10), 36);
}

// ---- projections and distances ----

TEST(MathProjections, ProjectToPlaneDropsTheUpComponent) {
  ExpectVecNear(CMath::ProjectToPlane({1, 2, 3}, kForward, kUp), {1, 0, 3}, "ground plane");
}

TEST(MathProjections, PositionFromPlaneClampsSidewaysAndLifts) {
  struct Case {
    Vec3 target;
    Vec3 expected;
    bool limited;
  };
  // The target's own height is dropped and replaced by the offset of 1. Sideways x is held within
  // 2 either way, while z, along forward, is left free, even behind the origin.
  const Case cases[] = {
      {{1.5f, 7, 3}, {1.5f, 1, 3}, false},
      {{5, 7, 3}, {2, 1, 3}, true},
      {{-5, 0, -1}, {-2, 1, -1}, true},
      {{2, 0, 0}, {2, 1, 0}, true},  // on the limit counts as limited
  };
  for (const Case& c : cases) {
    bool limited = !c.limited;
    const Vec3 got = CMath::GetPostionFromPlaneWithOffset(c.target, {0, 0, 0}, kForward, kUp, 1.0f, 2.0f, limited);
    ExpectVecNear(got, c.expected, "position");
    EXPECT_EQ(limited, c.limited) << c.target.x;
  }
}

TEST(MathProjections, Distances) {
  // The differences are 3, 4 and 12: x and z give sqrt(9 + 144), x and y give 5, and all three
  // give 13.
  const Vec3 p{1, 2, 3};
  const Vec3 q{4, 6, 15};
  EXPECT_FLOAT_EQ(CMath::GetXZPlaneDistance(p, q), std::sqrt(153.0f));
  EXPECT_FLOAT_EQ(CMath::GetXYPlaneDistance(p, q), 5.0f);
  EXPECT_FLOAT_EQ(CMath::GetXYZDistance(p, q), 13.0f);
  ExpectVecNear(CMath::MultiplyVectorComponentByComponent({1, 2, 3}, {2, 3, -1}), {2, 6, -3}, "product");
}

TEST(MathProjections, SinusoidalPathRisesByTheAmplitudeAtTheMiddle) {
  const Vec3 start{0, 0, 0};
  const Vec3 end{0, 0, 10};
  ExpectVecNear(CMath::SinusoidalPathSamplingParametricDist(start, end, 2, 0.5f), {0, 2, 5}, "middle");
  // The lift is amplitude * sin(pi * t): at a quarter of the way 2 * sin 45, and at both ends 0.
  ExpectVecNear(CMath::SinusoidalPathSamplingParametricDist(start, end, 2, 0.25f), {0, 2 * kHalfRoot, 2.5f},
                "quarter");
  ExpectVecNear(CMath::SinusoidalPathSamplingParametricDist(start, end, 2, 1.0f), {0, 0, 10}, "end");
}

TEST(MathPlanar, DirectionTestIsTheSignedSquaredCosine) {
  struct Case {
    Vec3 non_unit;
    float expected;
  };
  // For (2,5,2) the dot product in the plane is 2 and the squared length 8, so 2 * 2 / 8 = 0.5.
  // The sign of the dot product is put back after squaring, and y plays no part.
  const Case cases[] = {{{2, 5, 2}, 0.5f}, {{-3, 0, 0}, -1.0f}, {{0, 9, 4}, 0.0f}, {{7, -2, 0}, 1.0f}};
  for (const Case& c : cases) EXPECT_NEAR(VectorMath::DirectionTestXZ(kRight, c.non_unit), c.expected, 1e-6f);
  EXPECT_FLOAT_EQ(VectorMath::SignedSqrDotXZ(kRight, {-3, 1, 0}), -9.0f);
  EXPECT_FLOAT_EQ(VectorMath::SqrMagnitudeXZ({3, 100, 4}), 25.0f);
}

TEST(MathRectangle, IntersectionIsStrictInXAndZ) {
  const CRectangle a({0, 0, 0}, {1, 1});
  EXPECT_FALSE(a.IsIntersect(CRectangle({1, 0, 0}, {1, 1}))) << "touching";
  EXPECT_TRUE(a.IsIntersect(CRectangle({0.9f, 0, 0}, {1, 1})));
  EXPECT_FALSE(a.IsIntersect(CRectangle({0.5f, 0, 2}, {1, 1}))) << "apart along z";
  EXPECT_TRUE(a.IsIntersect(CRectangle({0.5f, 50, 0.5f}, {1, 1}))) << "y is ignored";
  // With positions as centres, the half extents along z add up to 0.5 + 1 = 1.5, more than the 1.4
  // between them; a z size of 1 would leave a gap.
  EXPECT_TRUE(a.IsIntersect(CRectangle({0, 0, 1.4f}, {1, 2}))) << "Size.y is the z extent";
}

}  // namespace
