// The pass referee: crossing geometry, grading by the crossing point, misses and their costs.
#include <cstdlib>

#include "tests/disc/DiscTestWorld.h"

using namespace disctest;

namespace {

using Ctl = CDiscLogicController;

// The number of the last "Distance: " line.
float LoggedDistance(platform::MemoryLogSink& log) {
  float d = -1.0f;
  for (const std::string& m : log.Messages())
    if (m.rfind("Distance: ", 0) == 0) d = std::strtof(m.c_str() + 10, nullptr);
  return d;
}

// The thrower at the origin, the other two `gap_z` metres ahead at x = -1.2 and 1.2.
LevelPlan GapLevel(float gap_z, bool bonus = false) {
  LevelPlan plan;
  plan.spawn_points = {{0.0f, kDiscY, 0.0f}, {-1.2f, kDiscY, gap_z}, {1.2f, kDiscY, gap_z}};
  plan.bonus = bonus;
  return plan;
}

}  // namespace

TEST(PassGeometry, SegmentsCrossOnlyStrictlyAndInsideTheSegment) {
  const glm::vec3 left{-1.0f, 0.0f, 5.0f}, right{1.0f, 0.0f, 5.0f};
  struct Case {
    glm::vec3 from, to;
    bool crosses;
  } cases[] = {
      {{0, 0, 4.9f}, {0, 0, 5.1f}, true},
      {{0, 0, 5.1f}, {0, 0, 4.9f}, true},    // backwards counts too
      {{2, 0, 4.9f}, {2, 0, 5.1f}, false},   // beside the segment
      {{0, 0, 4.9f}, {0, 0, 5.0f}, false},   // ending exactly on the line
      {{0, 0, 4.0f}, {0, 0, 4.9f}, false},   // short of it
      {{0, 3, 4.9f}, {0, -3, 5.1f}, true},   // height is ignored
      {{-2, 0, 4.0f}, {2, 0, 6.0f}, true},   // slanted through the middle
  };
  for (const Case& c : cases)
    EXPECT_EQ(Ctl::AreLineSegmentsIntersectingDotProduct(right, left, c.from, c.to), c.crosses)
        << c.from.x << "," << c.from.z << " -> " << c.to.x << "," << c.to.z;
  // The side test alone: a point on the line is on neither side.
  EXPECT_TRUE(Ctl::IsPointsOnDifferentSides(left, right, {0, 0, 4}, {0, 0, 6}));
  EXPECT_FALSE(Ctl::IsPointsOnDifferentSides(left, right, {0, 0, 5}, {0, 0, 6}));
  EXPECT_FALSE(Ctl::IsPointsOnDifferentSides(left, right, {0, 0, 4}, {3, 0, 4.5f}));
}

TEST(PassGeometry, TheCrossingPointIsWhereThisFramesTravelMeetsTheLine) {
  const glm::vec3 p = Ctl::CrossingPoint({1, 0, 5}, {-1, 0, 5}, {0.5f, 0.1f, 4.0f}, {0.5f, 0.1f, 6.0f});
  EXPECT_NEAR(glm::distance(p, glm::vec3(0.5f, 0.1f, 5.0f)), 0.0f, 1e-6f);
  // A slanted line z = x + 2 met by the travel along z = 3 - x: they meet at x = 0.5.
  const glm::vec3 q = Ctl::CrossingPoint({-2, 0, 0}, {2, 0, 4}, {0, 0, 3}, {2, 0, 1});
  EXPECT_NEAR(glm::distance(q, glm::vec3(0.5f, 0.0f, 2.5f)), 0.0f, 1e-6f);
}

TEST(PassGeometry, GradeBands) {
  struct Case {
    float dist;
    EPassState grade;
  } cases[] = {{0.5f, EPassState::Idle},      {0.999f, EPassState::Idle},   {1.0f, EPassState::Good},
               {1.99f, EPassState::Good},     {2.0f, EPassState::VeryGood}, {3.99f, EPassState::VeryGood},
               {4.0f, EPassState::Great},     {29.9f, EPassState::Great},   {30.0f, EPassState::Idle}};
  for (const Case& c : cases) EXPECT_EQ(Ctl::GradeOfDistance(c.dist), c.grade) << c.dist;
}

// With four discs every neighbouring pair of the other three, in list order, is a line to cross;
// the first crossing of the throw is the point it is graded from.
TEST(PassGeometry, WithFourDiscsEveryNeighbouringPairCounts) {
  DiscWorld w;
  platform::World& world = w.World();
  auto disc_at = [&](const char* name, glm::vec3 p) {
    platform::SceneObject& o = world.CreateObject(name);
    o.GetTransform().SetPosition(p);
    return &o;
  };
  auto list = std::make_shared<DiscList>();
  platform::SceneObject* thrower = disc_at("T", {0, 0, 2.9f});
  for (auto* o : {thrower, disc_at("A", {-5, 0, 3}), disc_at("B", {-1, 0, 3}), disc_at("C", {1, 0, 3})})
    list->emplace_back(o);
  auto& ctl = world.CreateObject("Referee").AddComponent<CDiscLogicController>();
  ctl.SetAllDiscGameObjects(list);
  ctl.SetSelectedDiscGameObject(thrower);
  ctl.DiscPreviousPos = thrower->GetTransform().Position();
  thrower->GetTransform().SetPosition({0, 0, 3.1f});
  ctl.CheckIsPassedBetweenOtherDiscs();  // through B-C
  EXPECT_TRUE(ctl.IsPassedBetweenOtherDiscs);
  EXPECT_NEAR(glm::distance(ctl.SelectedDiscPositionOnPassLine, glm::vec3(0, 0, 3)), 0.0f, 1e-5f);
  // Crossing back through A-B later does not move the recorded point, nor clear the flag.
  ctl.DiscPreviousPos = {-3, 0, 3.2f};
  thrower->GetTransform().SetPosition({-3, 0, 2.8f});
  ctl.CheckIsPassedBetweenOtherDiscs();
  EXPECT_TRUE(ctl.IsPassedBetweenOtherDiscs);
  EXPECT_NEAR(glm::distance(ctl.SelectedDiscPositionOnPassLine, glm::vec3(0, 0, 3)), 0.0f, 1e-5f);
  EXPECT_TRUE(ctl.GetIsPassedBetweenOtherDiscs());  // consumed by reading
  EXPECT_FALSE(ctl.GetIsPassedBetweenOtherDiscs());
}

// A real throw through the gap: graded by the distance from the launch point to where the path
// crossed the line, with the banner at the stop, the coins counted at once and booked into the
// stored total when the label lands.
TEST(PassGrading, ThreeGradesByTheCrossingPointsDistance) {
  struct Case {
    float gap_z;
    EPassState grade;
    const char* text;
    int coins;
    int pulses;
  } cases[] = {{1.5f, EPassState::Good, "Good", 50, 1},
               {3.0f, EPassState::VeryGood, "Very Good", 150, 2},
               {4.2f, EPassState::Great, "Great", 250, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DiscWorld w;
    auto& level = w.AddLevel(GapLevel(c.gap_z));
    w.ShowAndStart(level);
    w.Processor(level).PassRewardEffectColor = {0.2f, 0.9f, 0.3f, 1.0f};
    const int total_before = w.UserData().GetTotalCoins();
    w.Flick(w.Disc(level, 0), {0.0f, 0.0f, -1.0f});
    const size_t pulses_before = w.Haptics().pulses.size();
    // Graded at the stop; rewarded on the processor's next run.
    ASSERT_TRUE(w.StepUntil([&] { return w.GM().CoinCollected > 0 || w.Referee(level).CouldntPassedBetweenOtherDiscsOnStop; }, 300));
    EXPECT_NEAR(LoggedDistance(w.Log()), c.gap_z, 0.01f);
    EXPECT_EQ(w.GM().CoinCollected, c.coins);
    EXPECT_EQ(w.Processor(level).Health, 3);
    EXPECT_EQ(w.Referee(level).PassState, EPassState::Idle);  // reset by the reward
    platform::SceneObject& banner = *w.UI().PassAchivementObject;
    EXPECT_TRUE(banner.ActiveSelf());
    EXPECT_EQ(banner.GetComponent<platform::ui::Text>()->GetText(), c.text);
    EXPECT_EQ(banner.GetComponent<platform::ui::Text>()->Color(), glm::vec4(0.2f, 0.9f, 0.3f, 1.0f));
    // The banner stands where the disc stopped.
    const glm::vec2 stop = w.Screen(w.Referee(level).SelectedDiscPosOnStop);
    EXPECT_NEAR(banner.GetTransform().Position().x, stop.x, 0.5f);
    EXPECT_NEAR(banner.GetTransform().Position().y, stop.y, 0.5f);
    w.Step(8);  // the longest pulse train (three pulses 0.05 s apart) has played out
    int medium = 0;
    for (size_t i = pulses_before; i < w.Haptics().pulses.size(); ++i) medium += w.Haptics().pulses[i] == EHapticTypes::MediumImpact;
    EXPECT_EQ(medium, c.pulses);
    // The label flies to the counter and books the coins on arrival (about 1.35 s after the pass).
    EXPECT_EQ(w.UserData().GetTotalCoins(), total_before);
    w.Step(static_cast<int>(1.5f / kFrame));
    EXPECT_EQ(w.UserData().GetTotalCoins(), total_before + c.coins);
  }
}

// The crossing cue: the line between the other discs stays through the slide and flashes in the
// frame the disc crosses it, long before the grade, which still waits for the stop. A miss never
// flashes it. The line goes when the throw is settled.
TEST(PassGrading, TheLineFlashesAtTheCrossingAndTheGradeWaitsForTheStop) {
  for (bool through : {true, false}) {
    SCOPED_TRACE(through ? "through the gap" : "wide of it");
    DiscWorld w;
    auto& level = w.AddLevel(GapLevel(3.0f));
    w.ShowAndStart(level);
    CNetController& net = w.Net();
    w.Flick(w.Disc(level, 0), through ? glm::vec3(0.0f, 0.0f, -1.0f) : glm::vec3(0.9f, 0.0f, -0.3f));
    EXPECT_EQ(net.TargetLineRenderer->RenderElement->PositionCount(), 2);
    bool flashed = false;
    int flash_frame = -1, graded_frame = -1;
    for (int i = 0; i < 300 && graded_frame < 0; ++i) {
      w.Step();
      if (net.IsTargetLineFlashing() && !flashed) {
        flashed = true;
        flash_frame = i;
        EXPECT_TRUE(w.Referee(level).IsPassedBetweenOtherDiscs);
        EXPECT_EQ(w.GM().CoinCollected, 0) << "no grade at the crossing";
      }
      if (w.GM().CoinCollected > 0 || w.Referee(level).CouldntPassedBetweenOtherDiscsOnStop) graded_frame = i;
    }
    EXPECT_EQ(flashed, through);
    ASSERT_GE(graded_frame, 0);
    if (through) {
      EXPECT_GT(graded_frame, flash_frame + 10);
    }
    ASSERT_TRUE(w.SettleThrow(level));
    w.Step();
    EXPECT_EQ(net.TargetLineRenderer->RenderElement->PositionCount(), 0) << "gone once the throw is settled";
  }
}

// A pass whose crossing point lies under a metre from the launch is still a pass: no grade, no
// coins and no penalty.
TEST(PassGrading, APassTooShortForAGradeCostsNothing) {
  DiscWorld w;
  auto& level = w.AddLevel(GapLevel(0.6f));
  w.ShowAndStart(level);
  w.Flick(w.Disc(level, 0), {0.0f, 0.0f, -0.6f});
  ASSERT_TRUE(w.SettleThrow(level));
  w.Step(2);
  EXPECT_NEAR(LoggedDistance(w.Log()), 0.6f, 0.01f);
  EXPECT_EQ(w.GM().CoinCollected, 0);
  EXPECT_EQ(w.Processor(level).Health, 3);
  EXPECT_FALSE(w.UI().MissedShotObject->ActiveSelf());
  EXPECT_FALSE(w.Referee(level).CouldntPassedBetweenOtherDiscsOnStop);
}

// A throw that stops without crossing costs a health point and shows the message in its colour;
// after a win, or on a bonus level, it costs nothing and shows nothing.
TEST(PassGrading, AMissCostsHealthUnlessWonOrBonus) {
  enum class Kind { Normal, AfterWin, Bonus };
  for (Kind kind : {Kind::Normal, Kind::AfterWin, Kind::Bonus}) {
    SCOPED_TRACE(static_cast<int>(kind));
    DiscWorld w;
    auto& level = w.AddLevel(GapLevel(3.0f, kind == Kind::Bonus));
    w.ShowAndStart(level);
    w.Flick(w.Disc(level, 0), {0.6f, 0.0f, 0.0f});  // sideways, away from the gap
    if (kind == Kind::AfterWin) w.GM().EndGameState = EEndGameState::Win;
    ASSERT_TRUE(w.SettleThrow(level));
    w.Step();
    EXPECT_TRUE(w.Referee(level).CouldntPassedBetweenOtherDiscsOnStop);
    const bool costs = kind == Kind::Normal;
    EXPECT_EQ(w.Processor(level).Health, costs ? 2 : 3);
    EXPECT_EQ(w.Haptics().Count(EHapticTypes::Failure), costs ? 1 : 0);
    platform::SceneObject& message = *w.UI().MissedShotObject;
    EXPECT_EQ(message.ActiveSelf(), costs);
    if (costs) {
      EXPECT_EQ(message.GetComponent<platform::ui::Text>()->GetText(), "\t  Missed \n The Line");
      EXPECT_EQ(message.GetComponent<platform::ui::Text>()->Color(), glm::vec4(1, 0, 0, 1));
      EXPECT_EQ(w.Health().Health, 2);
    }
  }
}

// The stop is only recognised once the thrown disc has moved; until then the throw stays under
// watch and no disc can be picked.
TEST(PassGrading, NoStopBeforeTheDiscHasMoved) {
  DiscWorld w;
  auto& level = w.AddLevel(GapLevel(3.0f));
  w.ShowAndStart(level);
  platform::SceneObject& disc = w.Disc(level, 0);
  w.Press(disc.GetTransform().Position() + glm::vec3(0, 0.1f, 0));
  w.Release();
  disc.GetComponent<CDisc>()->CurrentDiscState = EDiscState::OnMoving;  // armed, never pushed
  w.Step(30);
  EXPECT_EQ(disc.GetComponent<CDisc>()->CurrentDiscState, EDiscState::OnMoving);
  EXPECT_FALSE(w.Referee(level).IsMoved);
  w.Press(w.Disc(level, 1).GetTransform().Position() + glm::vec3(0, 0.1f, 0));
  EXPECT_EQ(w.Processor(level).SelectedDiscGameObject.Get(), nullptr);
  EXPECT_EQ(w.Processor(level).Health, 3);
}

// The win card's stars count this level's misses and Greats, from its start.
TEST(PassGrading, StarsFollowTheLevelsPlay) {
  DiscWorld w;
  auto& level = w.AddLevel(GapLevel(4.2f));
  w.ShowAndStart(level);
  CDiscLevelProcessor& p = w.Processor(level);
  EXPECT_EQ(p.StarsEarned(), 2) << "no miss, no Great yet";
  w.Flick(w.Disc(level, 0), {0.0f, 0.0f, -1.0f});
  ASSERT_TRUE(w.StepUntil([&] { return w.GM().CoinCollected > 0; }, 300));
  EXPECT_EQ(p.GreatPassCount, 1);
  EXPECT_EQ(p.StarsEarned(), 3);
  EXPECT_EQ(CDiscLevelProcessor::WinHeadline(3), "Perfect!\nYou Win");
  p.HealthLost();
  EXPECT_EQ(p.StarsEarned(), 2) << "a miss costs the third star";
  p.GreatPassCount = 0;
  EXPECT_EQ(p.StarsEarned(), 1);
  EXPECT_EQ(CDiscLevelProcessor::WinHeadline(1), "You Win!");
  w.GM().StartLevel();
  w.Step(2);
  EXPECT_EQ(p.MissedPassCount, 0) << "counted afresh at each start";
}
