/*
 * Checks the helpers that need no rendering: random choices, parsing, number and vector
 * formatting, geometry, and searches and changes in the scene graph. The random tests seed the
 * generator first and often seed it again to repeat the same draws, so they depend on how many
 * numbers a helper draws and in what order. The scene graph tests share one small tree with an
 * inactive branch, which shows whether a helper looks at inactive objects. Registries that outlive
 * a test, such as layers, time and the mesh bounds provider, are put back by the test that changes
 * them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "../BlocksTest.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/MeshBounds.h"
#include "util/CLifeController.h"
#include "util/CSceneUtil.h"
#include "util/CTransformCloner.h"
#include "util/RegisterUtilTypes.h"

namespace {

using platform::SceneObject;

// ================================================================ random

TEST(SceneUtilRandom, IntRangesIncludeBothEndsAndFloatRangesStayInside) {
  platform::Random::Seed(5);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(CSceneUtil::GetRandomRange(3, 3), 3);
    // Both ends of the range belong to it. With 200 draws of 0 or 1, a range that left out its
    // upper end would be found out by the set below.
    seen.insert(CSceneUtil::GetRandomRange(0, 1));
    const float f = CSceneUtil::GetRandomRange(-2.0f, 2.0f);
    EXPECT_GE(f, -2.0f);
    EXPECT_LE(f, 2.0f);
    // The second argument is a percentage of the first: 20 percent of 10 is 2, which gives 8 to
    // 12.
    const float tol = CSceneUtil::RandomTolerance(10.0f, 20.0f);
    EXPECT_GE(tol, 8.0f);
    EXPECT_LE(tol, 12.0f);
    const int sign = CSceneUtil::GetRandomSign();
    EXPECT_TRUE(sign == 1 || sign == -1);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1}));
}

TEST(SceneUtilRandom, PercentChances) {
  platform::Random::Seed(8);
  int zero_hits = 0, half_hits = 0;
  for (int i = 0; i < 2000; ++i) {
    EXPECT_TRUE(CSceneUtil::IsWithinRandomPercent(100.0f));
    zero_hits += CSceneUtil::IsWithinRandomPercent(0.0f);
    half_hits += CSceneUtil::IsWithinRandomPercent(50.0f);
  }
  EXPECT_EQ(zero_hits, 0);
  // The expected count is 1000 with a standard deviation of about 22, so a margin of 100 leaves
  // ample room. With the fixed seed the count is also the same in every run.
  EXPECT_NEAR(half_hits, 1000, 100);
}

TEST(SceneUtilRandom, ASeededRunRepeats) {
  // The results of several helpers go into one list of floats, so a single comparison covers them
  // all. A helper that took its numbers from another source would make the two runs differ.
  auto run = [] {
    platform::Random::Seed(1234);
    std::vector<float> out;
    out.push_back(static_cast<float>(CSceneUtil::GetRandomRange(0, 1000)));
    out.push_back(CSceneUtil::GetRandomRange(0.0f, 1.0f));
    out.push_back(static_cast<float>(CSceneUtil::GetRandomSign()));
    for (int n : CSceneUtil::GetUniqueRandonNumbers(0, 50, 5)) out.push_back(static_cast<float>(n));
    out.push_back(static_cast<float>(CSceneUtil::ChooseRandomInEnum<EDirection>()));
    return out;
  };
  EXPECT_EQ(run(), run());
}

TEST(SceneUtilRandom, UniqueNumbersAreDistinctInRangeInDrawOrder) {
  platform::Random::Seed(3);
  // Ten numbers from a range of ten must use each value once, so the check of the size and of both
  // ends is complete.
  const std::vector<int> all = CSceneUtil::GetUniqueRandonNumbers(10, 19, 10);
  EXPECT_EQ(std::set<int>(all.begin(), all.end()).size(), 10u);
  EXPECT_EQ(*std::min_element(all.begin(), all.end()), 10);
  EXPECT_EQ(*std::max_element(all.begin(), all.end()), 19);

  // The order is that of the first draws.
  platform::Random::Seed(3);
  // Repeats the draws from the same seed and drops duplicates. This fixes the method and not only
  // the result: a shuffle of the range would also give distinct numbers, but it would fail here.
  std::vector<int> expected;
  while (expected.size() < 10) {
    const int n = platform::Random::RangeInt(10, 19);
    if (std::find(expected.begin(), expected.end(), n) == expected.end()) expected.push_back(n);
  }
  EXPECT_EQ(all, expected);
  EXPECT_TRUE(CSceneUtil::GetUniqueRandonNumbers(0, 5, 0).empty());
}

// Asking for more numbers than the range holds would draw for ever; it is refused.
TEST(SceneUtilRandom, MoreNumbersThanTheRangeHoldsAreRefused) {
  // The range 0 to 3 holds four values, so five are refused, with or without the fourth argument.
  // Exactly four are allowed, as the last check shows, and a range whose ends are the wrong way
  // round is refused too.
  EXPECT_THROW(CSceneUtil::GetUniqueRandonNumbers(0, 3, 5), std::invalid_argument);
  EXPECT_THROW(CSceneUtil::GetUniqueRandonNumbers(0, 3, 5, 0), std::invalid_argument);
  EXPECT_THROW(CSceneUtil::GetUniqueRandonNumbers(5, 4, 1), std::invalid_argument);
  EXPECT_EQ(CSceneUtil::GetUniqueRandonNumbers(0, 3, 4, 0).size(), 4u);
}

// A seed whose first draw of [lo, hi] is `want`.
uint64_t SeedDrawingFirst(int lo, int hi, int want) {
  // The search has no upper limit, so `want` must lie within [lo, hi] or the loop never ends. The
  // generator is left one draw past the seed, which is why the caller seeds it again with the
  // value returned.
  for (uint64_t seed = 1;; ++seed) {
    platform::Random::Seed(seed);
    if (platform::Random::RangeInt(lo, hi) == want) return seed;
  }
}

TEST(SceneUtilRandom, GroupedNumbersRunOutwardsFromTheStartClippedAtTheEnds) {
  struct Case {
    int start, count;
    std::vector<int> want;
  };
  // The numbers alternate below and above the start, the lower one first: from 5 come 4, 6, 3, 7.
  // Once one side reaches its end, the other goes on alone, so from 1 come 0 and 2 and then 3 up
  // to 9.
  for (const Case& c : std::vector<Case>{{9, 4, {9, 8, 7, 6}},
                                          {0, 4, {0, 1, 2, 3}},
                                          {5, 4, {5, 4, 6, 3}},
                                          {5, 5, {5, 4, 6, 3, 7}},
                                          {1, 10, {1, 0, 2, 3, 4, 5, 6, 7, 8, 9}}}) {
    SCOPED_TRACE(c.start);
    // Makes the helper's own first draw equal to the start wanted, so the expected list can be
    // written out in full.
    platform::Random::Seed(SeedDrawingFirst(0, 9, c.start));
    EXPECT_EQ(CSceneUtil::GetUniqueRandonNumbers(0, 9, c.count, 0), c.want);
  }
}

// `Count` closes the list and is not a choice. The tests also use it as a mark for a result that
// has not been written.
enum class EColour { Red, Green, Blue, Count };

TEST(SceneUtilRandom, EnumChoicesCoverTheValuesAndHonourExclusions) {
  platform::Random::Seed(11);
  std::set<EDirection> dirs;
  std::set<EColour> colours;
  for (int i = 0; i < 400; ++i) {
    dirs.insert(CSceneUtil::ChooseRandomInEnum<EDirection>());
    colours.insert(CSceneUtil::ChooseRandomInEnum<EColour>());
  }
  EXPECT_EQ(dirs.size(), 8u);
  EXPECT_EQ(colours, (std::set<EColour>{EColour::Red, EColour::Green, EColour::Blue}));

  EColour ret = EColour::Red;
  for (int i = 0; i < 100; ++i) {
    // With two of the three colours excluded only green is left, so the answer is certain whatever
    // the draw. With all three excluded the helper returns false and must not touch the output.
    ASSERT_TRUE(CSceneUtil::ChooseRandomInEnum<EColour>({EColour::Red, EColour::Blue}, ret));
    EXPECT_EQ(ret, EColour::Green);
  }
  ret = EColour::Count;
  EXPECT_FALSE(CSceneUtil::ChooseRandomInEnum<EColour>({EColour::Red, EColour::Green, EColour::Blue}, ret));
  EXPECT_EQ(ret, EColour::Count);  // unchanged
}

TEST(SceneUtilRandom, WeightedChoiceFailsExactlyWhenTheDrawIsZeroOrBeyondThePercentages) {
  const std::vector<std::pair<EColour, int>> all_green{{EColour::Green, 100}};
  // The percentages form bands from 1 upwards: red takes draws 1 to 30 and blue 31 to 80. The sum
  // is 80, so 81 to 100 choose nothing, and neither does 0.
  const std::vector<std::pair<EColour, int>> split{{EColour::Red, 30}, {EColour::Blue, 50}};
  for (uint64_t seed = 1; seed <= 600; ++seed) {
    platform::Random::Seed(seed);
    // Looks at the draw in advance. The generator is then seeded again, so the helper gets the
    // same number and the result can be predicted for each seed.
    const int r = platform::Random::RangeInt(0, 100);
    EColour ret = EColour::Count;
    platform::Random::Seed(seed);
    EXPECT_EQ(CSceneUtil::ChooseRandomInEnumWithProbabilites<EColour>({}, all_green, ret), r != 0) << r;
    if (r != 0) {
      EXPECT_EQ(ret, EColour::Green);
    }

    platform::Random::Seed(seed);
    ret = EColour::Count;
    const bool chosen = CSceneUtil::ChooseRandomInEnumWithProbabilites<EColour>({}, split, ret);
    EXPECT_EQ(chosen, r >= 1 && r <= 80) << r;
    if (r >= 1 && r <= 30) {
      EXPECT_EQ(ret, EColour::Red);
    } else if (r >= 31 && r <= 80) {
      EXPECT_EQ(ret, EColour::Blue);
    }

    // An excluded value is never chosen; its share becomes part of the chance of false.
    platform::Random::Seed(seed);
    ret = EColour::Count;
    const bool without_red = CSceneUtil::ChooseRandomInEnumWithProbabilites<EColour>({EColour::Red}, split, ret);
    // Red's band is not closed up: a draw of 20 gives false, and blue still needs 31 to 80.
    EXPECT_EQ(without_red, r >= 31 && r <= 80) << r;
    if (without_red) {
      EXPECT_EQ(ret, EColour::Blue);
    }
  }
}

TEST(SceneUtilRandom, PickRandomObjectInListIsUniformAndRefusesAnEmptyList) {
  platform::Random::Seed(2);
  const std::vector<std::string> names{"a", "b", "c"};
  std::map<std::string, int> counts;
  for (int i = 0; i < 3000; ++i) ++counts[CSceneUtil::PickRandomObjectInList(names)];
  // Each name is expected 1000 times with a standard deviation of about 26, so 120 is a wide
  // margin.
  for (const auto& [name, n] : counts) EXPECT_NEAR(n, 1000, 120) << name;
  EXPECT_THROW(CSceneUtil::PickRandomObjectInList(std::vector<int>{}), std::out_of_range);
}

// ================================================================ parsing, types, platform

TEST(SceneUtilParsing, BoolsAndNumbers) {
  // Only the exact text "1" counts as true. Nothing is trimmed, and the words "true" and "True"
  // are false, which matters for values saved in another form. `ParseString` writes the matching
  // "1" and "0".
  for (auto [text, want] : std::vector<std::pair<const char*, bool>>{
           {"1", true}, {"0", false}, {"", false}, {"true", false}, {"True", false}, {" 1", false}, {"11", false}})
    EXPECT_EQ(CSceneUtil::ParseBool(text), want) << '"' << text << '"';
  EXPECT_EQ(CSceneUtil::ParseString(true), "1");
  EXPECT_EQ(CSceneUtil::ParseString(false), "0");
  EXPECT_EQ(CSceneUtil::ParseInt("-42"), -42);
  EXPECT_FLOAT_EQ(CSceneUtil::ParseFloat("2.5"), 2.5f);
  EXPECT_DOUBLE_EQ(CSceneUtil::ParseDouble("0.125"), 0.125);
  // The whole text has to be a number: "4.5" is refused and not cut to 4, and a comma is not taken
  // as a decimal point.
  for (const char* bad : {"", "x", "4.5", "1,5"}) EXPECT_THROW(CSceneUtil::ParseInt(bad), std::invalid_argument) << bad;
  EXPECT_THROW(CSceneUtil::ParseFloat("1,5"), std::invalid_argument);
  EXPECT_THROW(CSceneUtil::ParseDouble("abc"), std::invalid_argument);
}

TEST(SceneUtilParsing, PowersOfTwoAreExactInIntegers) {
  // Zero and negative numbers are not powers of two, while 1 is. The last case, 33554433, needs 26
  // bits and a float holds 24, so in floating point it would round to 2^25.
  for (auto [n, want] : std::vector<std::pair<int, bool>>{{0, false},
                                                          {1, true},
                                                          {2, true},
                                                          {3, false},
                                                          {64, true},
                                                          {96, false},
                                                          {-4, false},
                                                          {1 << 30, true},
                                                          {(1 << 25) + 1, false}})  // a float log2 says true
    EXPECT_EQ(CSceneUtil::IsNumberPowerOfTwo(n), want) << n;
  // Both ends of the range count as inside.
  EXPECT_TRUE(CSceneUtil::CheckRange(1.0f, 1.0f, 2.0f));
  EXPECT_TRUE(CSceneUtil::CheckRange(2.0f, 1.0f, 2.0f));
  EXPECT_FALSE(CSceneUtil::CheckRange(2.5f, 1.0f, 2.0f));
}

struct Base {
  virtual ~Base() = default;
};
struct Derived : Base {};

TEST(SceneUtilParsing, TypesLayersTimeScaleAndCreationByName) {
  // The base type is the first argument. A type also counts as a match for itself, but a base is
  // no match for its derived type.
  static_assert(CSceneUtil::IsSameOrSubclass<Base, Derived>());
  static_assert(CSceneUtil::IsSameOrSubclass<Base, Base>());
  static_assert(!CSceneUtil::IsSameOrSubclass<Derived, Base>());
  static_assert(CSceneUtil::IsSameClass<Base, Base>() && !CSceneUtil::IsSameClass<Base, Derived>());

  // Has to come before the creation by name, which looks the class up among the registered types.
  // An unknown name gives null and does not throw.
  RegisterUtilTypes();
  auto made = CSceneUtil::CreateObjectByName("CLifeController");
  ASSERT_NE(made, nullptr);
  EXPECT_NE(dynamic_cast<CLifeController*>(made.get()), nullptr);
  EXPECT_EQ(CSceneUtil::CreateObjectByName("NoSuchClass"), nullptr);

  platform::Layers::SetName(14, "AimPlane");
  EXPECT_EQ(CSceneUtil::GetLayer("AimPlane"), 14);
  // Layer names are global, so the name set here is taken back before other tests run. The time
  // scale below is treated in the same way.
  platform::Layers::Reset();

  CSceneUtil::SetTimeScale(0.5f);
  EXPECT_EQ(platform::Time::TimeScale(), 0.5f);
  platform::Time::Reset();

  EXPECT_EQ(CSceneUtil::IsMobile(), CSceneUtil::IsAndroid() || CSceneUtil::IsIOS());
#if defined(__linux__) && !defined(__ANDROID__)
  EXPECT_FALSE(CSceneUtil::IsAndroid() || CSceneUtil::IsIOS() || CSceneUtil::IsOSXEditor() || CSceneUtil::IsWindowsEditor());
#endif
}

// ================================================================ geometry and formatting

TEST(SceneUtilGeometry, QuadraticRoots) {
  // Preset to a value that is no root, to show that the outputs are left alone when there are no
  // real roots.
  float r1 = -7, r2 = -7;
  // For 1, -3, 2 the discriminant is 9 - 8 = 1, so the roots are (3 + 1) / 2 = 2 and (3 - 1) / 2 =
  // 1. With a positive first coefficient the larger one comes first.
  EXPECT_TRUE(CSceneUtil::SolveQuadraticEquation(1, -3, 2, r1, r2));
  EXPECT_FLOAT_EQ(r1, 2.0f);
  EXPECT_FLOAT_EQ(r2, 1.0f);
  r1 = r2 = -7;
  EXPECT_FALSE(CSceneUtil::SolveQuadraticEquation(1, 0, 1, r1, r2));
  EXPECT_EQ(r1, -7.0f);
  EXPECT_EQ(r2, -7.0f);
  EXPECT_TRUE(CSceneUtil::SolveQuadraticEquation(1, -2, 1, r1, r2));  // a double root
  EXPECT_EQ(r1, 1.0f);
  EXPECT_EQ(r2, 1.0f);
  // Not a quadratic: the roots would be infinities reported as found.
  EXPECT_THROW(CSceneUtil::SolveQuadraticEquation(0, 2, 1, r1, r2), std::invalid_argument);
}

class SceneUtilWorld : public WorldTest {};

TEST_F(SceneUtilWorld, DirectionSectorsAroundTheReferencesForward) {
  SceneObject& ref = world.CreateObject("ref");
  SceneObject& other = world.CreateObject("other");
  struct Case {
    // The sectors are not symmetrical. Forward reaches about 15 degrees to the right but only
    // about 10 to the left, from 350, while backward runs from 165 to 195. The four sectors
    // between them meet at 90 and 270.
    float angle_deg;  // clockwise seen from above: towards the right
    EDirection want;
  };
  // Half a degree either side of each edge: an edge itself is a matter of float rounding.
  const std::vector<Case> cases = {
      {0, EDirection::Forward},          {12, EDirection::Forward},         {14.5f, EDirection::Forward},
      {15.5f, EDirection::ForwardRight}, {89.5f, EDirection::ForwardRight}, {90.5f, EDirection::BackwardRight},
      {164.5f, EDirection::BackwardRight}, {165.5f, EDirection::Backward},  {180, EDirection::Backward},
      {194.5f, EDirection::Backward},    {195.5f, EDirection::BackwardLeft}, {269.5f, EDirection::BackwardLeft},
      {270.5f, EDirection::ForwardLeft}, {348, EDirection::ForwardLeft},    {349.5f, EDirection::ForwardLeft},
      {350.5f, EDirection::Forward},     {359.5f, EDirection::Forward},
  };
  // The second yaw shows that the angle is measured from where the reference faces and not from
  // the world axes: a case of 12 degrees is then placed at 49 degrees in the world.
  for (float ref_yaw : {0.0f, 37.0f}) {
    ref.GetTransform().SetPosition({2, 0, -1});
    ref.GetTransform().SetEulerAngles({0, ref_yaw, 0});
    for (const Case& c : cases) {
      const float a = glm::radians(ref_yaw + c.angle_deg);
      // At a yaw of 0 the forward axis is +z, so the sine goes to x and the cosine to z. The
      // circle is centred on the reference, away from the origin, so a helper that forgot to
      // subtract its position would fail.
      other.GetTransform().SetPosition(Vec3(2, 0, -1) + 5.0f * Vec3(std::sin(a), 0, std::cos(a)));
      EXPECT_EQ(CSceneUtil::GetDirection(ref.GetTransform(), other.GetTransform()), c.want)
          << c.angle_deg << " from a yaw of " << ref_yaw;
    }
  }
  other.GetTransform().SetPosition({2, 0, -1});  // the same place: straight ahead
  EXPECT_EQ(CSceneUtil::GetDirection(ref.GetTransform(), other.GetTransform()), EDirection::Forward);
}

TEST(SceneUtilGeometry, ResampleListInsertsEvenlyPerLeg) {
  // The count is the number of points added to each leg, which is cut into count + 1 equal parts.
  // Here the step is 3 / 3 = 1. In general m points become m + (m - 1) * count, so three points
  // with 1 added give five.
  EXPECT_EQ(CSceneUtil::ResampleList({{0, 0, 0}, {3, 0, 0}}, 2), (std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}));
  EXPECT_EQ(CSceneUtil::ResampleList({{0, 0, 0}, {0, 4, 0}, {0, 4, 2}}, 1),
            (std::vector<Vec3>{{0, 0, 0}, {0, 2, 0}, {0, 4, 0}, {0, 4, 1}, {0, 4, 2}}));
  EXPECT_EQ(CSceneUtil::ResampleList({{1, 2, 3}}, 5), (std::vector<Vec3>{{1, 2, 3}}));
  // A leg without length still gets its points, so the size of the result depends only on the two
  // counts. A single point has no leg and comes back alone.
  EXPECT_EQ(CSceneUtil::ResampleList({{1, 1, 1}, {1, 1, 1}}, 1), (std::vector<Vec3>{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}));
  EXPECT_THROW(CSceneUtil::ResampleList({}, 2), std::invalid_argument);
}

TEST(SceneUtilGeometry, ArrayToListKeepsTheOrder) {
  const int raw[] = {3, 1, 2};
  EXPECT_EQ(CSceneUtil::ArrayToList(raw), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(CSceneUtil::ArrayToList(std::array<Vec3, 2>{Vec3(1), Vec3(2)}), (std::vector<Vec3>{Vec3(1), Vec3(2)}));
}

TEST(SceneUtilGeometry, AverageAndVectorText) {
  EXPECT_EQ(CSceneUtil::VectoredListAverage({{0, 0, 0}, {2, 4, 6}}), Vec3(1, 2, 3));
  EXPECT_THROW(CSceneUtil::VectoredListAverage({}), std::invalid_argument);
  EXPECT_EQ(CSceneUtil::GetVectorString({1, 0.5f, -2}), "(1,0.5,-2)");
  // Numbers are written in a short form, without padding zeros or the rounding digits of a float,
  // and very large ones with an exponent.
  EXPECT_EQ(CSceneUtil::GetVectorString({0.1f, 1e20f, 0}), "(0.1,1e+20,0)");
}

TEST(SceneUtilGeometry, TrajectoryFallsWithGravityAlongMinusY) {
  // The end time is included, so one second in quarter steps gives five samples. At the last one
  // the height is 2 + 10 - 4.905 = 7.095.
  const std::vector<Vec3> path = CSceneUtil::CalculateBasicTrajectory({1, 2, 3}, {2, 10, -1}, 0.0f, 1.0f, 0.25f);
  ASSERT_EQ(path.size(), 5u);  // 0, 0.25, 0.5, 0.75, 1 are exact in floats
  for (size_t i = 0; i < path.size(); ++i) {
    const float t = 0.25f * static_cast<float>(i);
    EXPECT_NEAR(path[i].x, 1 + 2 * t, 1e-5f);
    EXPECT_NEAR(path[i].y, 2 + 10 * t - 0.5f * 9.81f * t * t, 1e-4f);
    EXPECT_NEAR(path[i].z, 3 - t, 1e-5f);
  }
  // A start after the end gives an empty path. A step of 0 is refused, since the time would never
  // reach the end.
  EXPECT_TRUE(CSceneUtil::CalculateBasicTrajectory({}, {}, 2.0f, 1.0f, 0.1f).empty());
  EXPECT_THROW(CSceneUtil::CalculateBasicTrajectory({}, {}, 0.0f, 1.0f, 0.0f), std::invalid_argument);
}

TEST(SceneUtilFormatting, OrdinalSuffixes) {
  for (auto [n, want] : std::vector<std::pair<int, const char*>>{
           {1, "st"}, {2, "nd"}, {3, "rd"}, {0, "th"}, {-1, "th"}, {4, "th"}, {11, "th"}, {12, "th"}, {13, "th"},
           {21, "th"}, {22, "th"}, {23, "th"}, {101, "th"}})
    EXPECT_EQ(CSceneUtil::GetNumberOrderSuffix(n), want) << n;
}

TEST(SceneUtilFormatting, SecondsAreTruncatedNotRounded) {
  struct Case {
    float sec;
    const char* one;
    const char* two;
  };
  // 3.07 has no exact float and is stored slightly below, so cutting after two places gives 3.06.
  // For the same reason of cutting, 59.999 stays at 59.99 and does not become 60.
  for (const Case& c : std::vector<Case>{{3.99f, "3.9", "3.99"},
                                         {3.5f, "3.5", "3.50"},
                                         {0.05f, "0.0", "0.05"},
                                         {3.07f, "3.0", "3.06"},
                                         {0.0f, "0.0", "0.00"},
                                         {59.999f, "59.9", "59.99"},
                                         {120.25f, "120.2", "120.25"},
                                         {-2.5f, "-2.5", "-2.50"}}) {
    EXPECT_EQ(CSceneUtil::GetFormatedValue1(c.sec), c.one) << c.sec;
    EXPECT_EQ(CSceneUtil::GetFormatedValue2(c.sec), c.two) << c.sec;
  }
}

// ================================================================ scene graph

struct Part : platform::Component {
  DP_COMPONENT(Part)
};
// Never added to any object here, so the searches use it for the case where nothing is found.
struct OtherPart final : platform::Component {
  DP_COMPONENT(OtherPart)
};

class SceneGraph : public WorldTest {
 protected:
  // root(Level)
  //   a(Coin)            Part
  //     a1(Coin)         Part
  //   b (inactive)       Part
  //     b1(Coin)         Part
  //   c(Bomb)
  //     c1(Coin)
  SceneGraph() {
    root = &world.CreateObject("root");
    root->SetTag("Level");
    // The root carries a `Part` too, which the searches through parents and children must find.
    root->AddComponent<Part>();
    a = &Child(*root, "a", "Coin");
    a1 = &Child(*a, "a1", "Coin");
    b = &Child(*root, "b", "Untagged");
    b1 = &Child(*b, "b1", "Coin");
    c = &Child(*root, "c", "Bomb");
    c1 = &Child(*c, "c1", "Coin");
    for (SceneObject* o : {a, a1, b, b1}) o->AddComponent<Part>();
    // Only the flag of `b` is cleared. `b1` keeps its own flag but is no longer active in the
    // hierarchy, and several helpers differ in which of the two they look at.
    b->SetActive(false);
  }
  SceneObject& Child(SceneObject& parent, const char* name, const char* tag) {
    SceneObject& o = world.CreateObject(name, &parent);
    o.SetTag(tag);
    return o;
  }
  // Turns components into the objects that hold them, keeping order and repeats, so the expected
  // lists can be written with the names of the tree.
  std::vector<SceneObject*> Owners(const std::vector<Part*>& parts) {
    std::vector<SceneObject*> out;
    for (Part* p : parts) out.push_back(&p->GetSceneObject());
    return out;
  }
  SceneObject *root, *a, *a1, *b, *b1, *c, *c1;
};

TEST_F(SceneGraph, TagSearches) {
  std::vector<SceneObject*> found;
  CSceneUtil::GetChildObjectWithTag(*root, "Coin", found);
  EXPECT_EQ(found, (std::vector<SceneObject*>{a, a1, b1, c1}));  // depth first, inactive ones too
  // The object itself is examined before its children, and an inactive object can serve as the
  // starting point, as the search from `b` shows.
  EXPECT_EQ(CSceneUtil::FindObjectWithTag(*root, "Level"), root);
  EXPECT_EQ(CSceneUtil::FindObjectWithTag(*root, "Bomb"), c);
  EXPECT_EQ(CSceneUtil::FindObjectWithTag(*c, "Coin"), c1);
  EXPECT_EQ(CSceneUtil::FindObjectWithTag(*root, "GoalPost"), nullptr);
  EXPECT_EQ(CSceneUtil::FindObjectWithTag(*b, "Coin"), b1);

  // One level only: a1 is a grandchild.
  SceneObject& lone = world.CreateObject("lone");
  Child(Child(lone, "x", "Untagged"), "y", "Disc");
  EXPECT_EQ(CSceneUtil::FindObjectWithTag(lone, "Disc"), nullptr);

  // The handles are taken before the call because the plain pointers can't be used once the
  // objects are gone. `c` has another tag and survives, although its child `c1` is destroyed.
  platform::Ref<SceneObject> ra = a, ra1 = a1, rb1 = b1, rc = c, rc1 = c1;
  CSceneUtil::DestroyChildsWithTag(*root, "Coin");
  EXPECT_TRUE(ra);  // at the end of the frame
  Frames(1);
  EXPECT_FALSE(ra);
  EXPECT_FALSE(ra1);
  EXPECT_FALSE(rb1);
  EXPECT_FALSE(rc1);
  EXPECT_TRUE(rc);
}

TEST_F(SceneGraph, ComponentLookups) {
  EXPECT_EQ(CSceneUtil::GetComponentOnOrParant<Part>(*a1), a1->GetComponent<Part>());
  // Neither `c1` nor `c` has a `Part`, so the search climbs on to the root. `a1` above has its
  // own, which wins over those of its parents.
  EXPECT_EQ(CSceneUtil::GetComponentOnOrParant<Part>(*c1), root->GetComponent<Part>());
  EXPECT_EQ(CSceneUtil::GetComponentOnOrParant<OtherPart>(*c1), nullptr);
  EXPECT_EQ(CSceneUtil::GetComponentOnOrChildren<Part>(*c), nullptr);
  // The object's own component is found although `b` is inactive. Only the descendants are
  // filtered by activity.
  EXPECT_EQ(CSceneUtil::GetComponentOnOrChildren<Part>(*b), b->GetComponent<Part>());
  c1->AddComponent<Part>();
  EXPECT_EQ(CSceneUtil::GetComponentOnOrChildren<Part>(*c), c1->GetComponent<Part>());

  // The object's first T twice, then only the active descendants.
  EXPECT_EQ(Owners(CSceneUtil::GetComponentsOnOrChildren<Part>(*root)),
            (std::vector<SceneObject*>{root, root, a, a1, c1}));
  // `b1` is left out because its parent is inactive, so only the repeated entry for `b` itself
  // remains.
  EXPECT_EQ(Owners(CSceneUtil::GetComponentsOnOrChildren<Part>(*b)), (std::vector<SceneObject*>{b, b}));
  EXPECT_TRUE(CSceneUtil::GetComponentsOnOrChildren<OtherPart>(*root).empty());
}

TEST_F(SceneGraph, DestroyingAndRemovingComponents) {
  // Counts the parts on one object alone, without its children.
  auto count = [](SceneObject& o) {
    std::vector<Part*> v;
    o.GetComponents(v);
    return v.size();
  };
  // A second part on the same object: the removal has to take both, and at once, but must leave
  // the child's part alone.
  a->AddComponent<Part>();
  CSceneUtil::RemoveComponentsImmediate<Part>(*a);
  EXPECT_EQ(count(*a), 0u);
  EXPECT_EQ(count(*a1), 1u);

  CSceneUtil::DestroyComponentOn<Part>(*root);
  EXPECT_EQ(count(*root), 1u);  // at the end of the frame
  Frames(1);
  EXPECT_EQ(count(*root), 0u);

  // Puts back the parts removed above, so that the recursive form has something to take on several
  // levels.
  a->AddComponent<Part>();
  root->AddComponent<Part>();
  CSceneUtil::RemoveComponentsOnOrChildrenImmediate<Part>(*root);
  EXPECT_EQ(count(*root) + count(*a) + count(*a1), 0u);
  EXPECT_EQ(count(*b1), 1u);  // under an inactive parent: kept

  root->AddComponent<Part>();
  a->AddComponent<Part>();
  CSceneUtil::DestroyComponentOnAndChilds<Part>(*root);
  Frames(1);
  EXPECT_EQ(count(*root) + count(*a), 0u);
  // The deferred form also passes over the inactive branch, so `b` and `b1` keep one part each.
  EXPECT_EQ(count(*b) + count(*b1), 2u);
}

TEST_F(SceneGraph, ActivityAndHierarchy) {
  CSceneUtil::SetActive(nullptr, true);  // skipped
  // The list holds a null on purpose: it must be skipped without keeping `c` after it from being
  // switched off.
  std::vector<SceneObject*> list{a, nullptr, c};
  CSceneUtil::SetActive(list, false);
  EXPECT_FALSE(CSceneUtil::GetActive(*a));
  EXPECT_FALSE(CSceneUtil::GetActive(*c));
  CSceneUtil::SetActive(std::vector<platform::Ref<SceneObject>>{a, nullptr}, true);
  EXPECT_TRUE(CSceneUtil::GetActive(*a));
  EXPECT_TRUE(CSceneUtil::GetActive(*b1));
  EXPECT_FALSE(CSceneUtil::GetActiveInHierarchy(*b1));

  // This returns the top of the tree and not the direct parent, which for `a1` would be `a`. An
  // object at the top returns itself, whereas `GetParentName` throws there.
  EXPECT_EQ(&CSceneUtil::GetParentObject(*a1), root);
  EXPECT_EQ(&CSceneUtil::GetParentObject(*root), root);
  EXPECT_EQ(CSceneUtil::GetParentName(*a1), "root");
  EXPECT_EQ(CSceneUtil::GetParentName(*a), "root");
  EXPECT_THROW(CSceneUtil::GetParentName(*root), std::invalid_argument);

  // `c` was switched off with the list above. It is needed active again, because `Find` by path
  // sees active objects only.
  CSceneUtil::SetActive(c, true);
  EXPECT_EQ(CSceneUtil::FindChild(*root, "c"), c);
  EXPECT_EQ(CSceneUtil::FindChild(*root, "b"), b);  // inactive children too
  EXPECT_EQ(CSceneUtil::FindChild(*root, "a1"), nullptr);  // direct children only
  EXPECT_EQ(CSceneUtil::Find("a1"), a1);
  EXPECT_EQ(CSceneUtil::Find("root/c/c1"), c1);
  EXPECT_EQ(CSceneUtil::Find("b1"), nullptr);  // not active

  SceneObject& mover = world.CreateObject("mover");
  mover.GetTransform().SetPosition({4, 5, 6});
  root->GetTransform().SetPosition({1, 1, 1});
  // The object keeps its place in the world under the new parent, although the root has just been
  // moved to (1, 1, 1).
  CSceneUtil::SetParent(root, mover);
  EXPECT_EQ(mover.Parent(), root);
  EXPECT_EQ(mover.GetTransform().Position(), Vec3(4, 5, 6));
  CSceneUtil::SetParent(nullptr, mover);
  EXPECT_EQ(mover.Parent(), nullptr);

  // Set to something other than 1, so that the copy below is seen to carry the scale over along
  // with position and rotation.
  CSceneUtil::SetScale(mover, 2.5f);
  EXPECT_EQ(mover.GetTransform().LocalScale(), Vec3(2.5f));
  a->GetTransform().SetEulerAngles({0, 30, 0});
  CSceneUtil::CopyTransform(a->GetTransform(), mover.GetTransform());
  EXPECT_EQ(mover.GetTransform().Position(), a->GetTransform().Position());
  EXPECT_LT(platform::QuatAngle(mover.GetTransform().Rotation(), a->GetTransform().Rotation()), 1e-3f);
  EXPECT_EQ(mover.GetTransform().LocalScale(), Vec3(1));
}

TEST_F(SceneGraph, PlainClonesAreNamedAndPlaced) {
  a->GetTransform().SetPosition({3, 0, 0});
  SceneObject& c0 = CSceneUtil::Clone(*a);
  EXPECT_EQ(c0.GetName(), "cloned a");
  // The clone is a root object even though `a` has a parent. It still stands at the same place in
  // the world and brings a copy of `a1` with it.
  EXPECT_EQ(c0.Parent(), nullptr);
  EXPECT_EQ(c0.GetTransform().Position(), Vec3(3, 0, 0));
  EXPECT_EQ(c0.ChildCount(), 1u);

  SceneObject& c1p = CSceneUtil::Clone(*b, Vec3(0, 7, 0), platform::QuatFromEuler({0, 90, 0}));
  EXPECT_EQ(c1p.GetName(), "cloned b");
  EXPECT_FALSE(c1p.ActiveSelf());  // the template's flag
  EXPECT_EQ(c1p.GetTransform().Position(), Vec3(0, 7, 0));

  SceneObject& spot = world.CreateObject("spot");
  spot.GetTransform().SetPosition({-1, -2, -3});
  spot.GetTransform().SetEulerAngles({0, 45, 0});
  SceneObject& c2 = CSceneUtil::Clone(*c, spot.GetTransform());
  EXPECT_EQ(c2.GetTransform().Position(), Vec3(-1, -2, -3));
  EXPECT_LT(platform::QuatAngle(c2.GetTransform().Rotation(), spot.GetTransform().Rotation()), 1e-3f);

  platform::Ref<SceneObject> r0 = &c0, r2 = &c2;
  // The immediate form clears the handle before the next line, while `Destroy` leaves the object
  // alive until the frame ends.
  CSceneUtil::DestroyImmediate(&c0);
  EXPECT_FALSE(r0);
  CSceneUtil::Destroy(&c2);
  EXPECT_TRUE(r2);
  Frames(1);
  EXPECT_FALSE(r2);
  CSceneUtil::Destroy(static_cast<SceneObject*>(nullptr));
}

TEST_F(SceneGraph, CollidersOnTheObjectAndItsActiveDescendantsAreSwitched) {
  auto& own = root->AddComponent<platform::BoxCollider>();
  auto& active_child = a1->AddComponent<platform::BoxCollider>();
  auto& hidden_child = b1->AddComponent<platform::BoxCollider>();
  CSceneUtil::ColliderControlOnOrChilderen(*root, false);
  EXPECT_FALSE(own.IsEnabled());
  EXPECT_FALSE(active_child.IsEnabled());
  // The collider under the inactive branch is not touched, so it stays enabled when the others are
  // switched off.
  EXPECT_TRUE(hidden_child.IsEnabled());
  CSceneUtil::ColliderControlOnOrChilderen(*root, true);
  EXPECT_TRUE(own.IsEnabled());
  EXPECT_TRUE(active_child.IsEnabled());
}

TEST_F(SceneGraph, BoundingBoxesOfCollidersAndMeshes) {
  c->GetTransform().SetPosition({10, 0, 0});
  auto& box = c->AddComponent<platform::BoxCollider>();
  box.SetSize({2, 4, 6});
  const platform::Bounds b0 = CSceneUtil::GetBoundingBox(*c);
  EXPECT_EQ(b0.center, Vec3(10, 0, 0));
  // Extents are half the size: a box of (2, 4, 6) gives (1, 2, 3).
  EXPECT_EQ(b0.extents, Vec3(1, 2, 3));
  EXPECT_EQ(CSceneUtil::GetBoundingBox("root/c"), b0);
  EXPECT_THROW(CSceneUtil::GetBoundingBox(*a), std::invalid_argument);
  EXPECT_THROW(CSceneUtil::GetBoundingBox("nowhere"), std::invalid_argument);

  // A ground plane of 10 x 0.2 x 10 local units centred at (1, 0, 0) of its mesh.
  platform::SetMeshBoundsProvider([this](const SceneObject& o) -> std::optional<platform::Bounds> {
    if (&o != a) return std::nullopt;
    return platform::Bounds{{1, 0, 0}, {5, 0.1f, 5}};
  });
  a->GetTransform().SetPosition({100, 3, 200});
  a->GetTransform().SetLocalScale({2, 10, 0.5f});
  EXPECT_EQ(CSceneUtil::GetBoundingBoxOfMesh(*a).extents, Vec3(5, 0.1f, 5));
  // The bounds of the mesh are local and ignore the transform, while the size applies the scale:
  // (10 * 2, 0.2 * 10, 10 * 0.5) = (20, 2, 5).
  EXPECT_EQ(CSceneUtil::GetSize(*a), Vec3(20, 2, 5));
  EXPECT_FLOAT_EQ(CSceneUtil::GetYPosition(*a), 3 + 10 * 0.2f / 2);
  platform::Random::Seed(4);
  for (int i = 0; i < 200; ++i) {
    float height = 0;
    const Vec3 p = CSceneUtil::GetRandomPositionWithinBounds(*a, height);
    EXPECT_EQ(p.y, 0.0f);
    // The height of the surface comes back separately: 3 plus half of the scaled thickness of 2
    // makes 4. The y of the position itself stays 0, so a caller has to combine the two.
    EXPECT_FLOAT_EQ(height, 4.0f);
    // x: 100 + [1 - 10, 1 + 10]; z: 200 + [0 - 2.5, 0 + 2.5] (the centre unscaled)
    EXPECT_GE(p.x, 91.0f);
    EXPECT_LE(p.x, 111.0f);
    EXPECT_GE(p.z, 197.5f);
    EXPECT_LE(p.z, 202.5f);
  }
  float h = 0;
  // `c` has a box collider, but that is not enough: these helpers need the bounds of a mesh.
  EXPECT_THROW(CSceneUtil::GetRandomPositionWithinBounds(*c, h), std::invalid_argument);
  EXPECT_THROW(CSceneUtil::GetSize(*c), std::invalid_argument);
  platform::SetMeshBoundsProvider({});
}

TEST_F(SceneGraph, TransformClonerRoundTrip) {
  a->GetTransform().SetPosition({1, 2, 3});
  a->GetTransform().SetEulerAngles({10, 20, 30});
  a->GetTransform().SetLocalScale({2, 2, 2});
  CTransformCloner saved;
  // `Clone` reads the transform into plain fields and `Init` writes them to another one. The
  // rotation goes through Euler angles on the way, so it is compared with a tolerance, while the
  // scale comes back exactly.
  saved.Clone(a->GetTransform());
  EXPECT_EQ(saved.Position, Vec3(1, 2, 3));
  EXPECT_NEAR(saved.EulerAngles.y, 20.0f, 1e-3f);
  EXPECT_EQ(saved.LocalScale, Vec3(2));

  SceneObject& other = world.CreateObject("other");
  saved.Init(other.GetTransform());
  EXPECT_NEAR(glm::length(other.GetTransform().Position() - Vec3(1, 2, 3)), 0.0f, 1e-5f);
  EXPECT_LT(platform::QuatAngle(other.GetTransform().Rotation(), a->GetTransform().Rotation()), 1e-2f);
  EXPECT_EQ(other.GetTransform().LocalScale(), Vec3(2));
}

}  // namespace
