// The level processor as referee: level start, the rear-most disc, the course advance and the
// progress bar, the goal post and the win that waits for a full bar, the ways to lose, health,
// the put-back of discs pushed into the goal, a restart in place, and one whole level played by
// scripted throws.
#include <algorithm>

#include "tests/disc/DiscTestWorld.h"

using namespace disctest;

namespace {

int CountLines(platform::MemoryLogSink& log, const std::string& text) {
  const auto& m = log.Messages();
  return static_cast<int>(std::count(m.begin(), m.end(), text));
}

void Place(platform::SceneObject& disc, glm::vec3 p) {
  disc.GetTransform().SetPosition(p);
  if (auto* rb = disc.GetComponent<platform::RigidBody>()) rb->SetVelocity(glm::vec3(0.0f));
}

// Two segments: 0 -> 10 and 10 -> 20 along z.
LevelPlan TwoSegments() {
  LevelPlan plan;
  plan.waypoints = {{0, 0, 0}, {0, 0, 10}, {0, 0, 10}, {0, 0, 20}};
  return plan;
}

}  // namespace

TEST(LevelStart, DiscsCameraTargetAndTheTutorialHand) {
  DiscWorld w;
  LevelPlan plan;
  plan.spawn_points = {{1.0f, kDiscY, 3.0f}, {0.3f, kDiscY, 1.0f}, {-1.0f, kDiscY, 3.0f}};
  plan.waypoints = {{0, 0, 0}, {0, 0, 10}};
  auto& level = w.AddLevel(plan);
  const std::string tap_line = "TapAndDragIndicator is not assigned!";
  level.LoadLevelObjects();
  level.DisposeAllLevelSpecificGarbage();
  level.MakeActive(w.GM());
  level.GetSceneObject().SetActive(true);
  w.GM().StartLevel();
  CDiscLevelProcessor& p = w.Processor(level);
  ASSERT_EQ(p.DiscGameObjects->size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    platform::SceneObject& d = w.Disc(level, i);
    EXPECT_EQ(d.Parent(), &p.GetSceneObject());
    EXPECT_EQ(d.GetTransform().Position(), plan.spawn_points[i]);
    EXPECT_EQ(d.GetName().back(), static_cast<char>('0' + i));
  }
  // The rear disc is at (0.3, _, 1): the target starts on the centre line 0.2 m ahead, facing +z.
  platform::SceneObject& target = *p.CameraTargetVirtualObject;
  EXPECT_NEAR(glm::distance(target.GetTransform().Position(), glm::vec3(0.0f, 0.0f, 1.2f)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(target.GetTransform().Forward(), glm::vec3(0, 0, 1)), 0.0f, 1e-5f);
  EXPECT_EQ(p.InputIndicatorTapPoint, glm::vec3(0.3f, 0.0f, 1.0f));
  // The hand is placed on the eighth late update after the start, and only then.
  const int before = CountLines(w.Log(), tap_line);
  w.Step(7);
  EXPECT_EQ(CountLines(w.Log(), tap_line), before);
  w.Step();
  EXPECT_EQ(CountLines(w.Log(), tap_line), before + 1);
  w.Step(30);
  EXPECT_EQ(CountLines(w.Log(), tap_line), before + 1);
}

// Furthest back along the active direction; equal distances go to the earlier disc in the list.
TEST(LevelStart, RearMostDiscAndTies) {
  struct Case {
    glm::vec3 a, b, c;
    int rear;
  } cases[] = {
      {{0, kDiscY, 2}, {-1, kDiscY, 3}, {1, kDiscY, 3}, 0},
      {{0, kDiscY, 4}, {-1, kDiscY, 3}, {1, kDiscY, 3}, 1},   // tie between 1 and 2
      {{0, kDiscY, 4}, {5, kDiscY, 3}, {-5, kDiscY, 3}, 1},   // sideways offset does not count
      {{0, kDiscY, 3}, {-1, kDiscY, 3}, {1, kDiscY, 3}, 0},   // three-way tie
      {{0, kDiscY, 4}, {-1, kDiscY, 3}, {1, kDiscY, 2.99f}, 2},
  };
  DiscWorld w;
  auto& level = w.AddLevel(LevelPlan{});
  w.ShowAndStart(level);
  CDiscLogicController& ref = w.Referee(level);
  for (const Case& c : cases) {
    Place(w.Disc(level, 0), c.a);
    Place(w.Disc(level, 1), c.b);
    Place(w.Disc(level, 2), c.c);
    EXPECT_EQ(ref.GetRearMostDiscGameObject(), &w.Disc(level, static_cast<size_t>(c.rear))) << c.rear;
  }
}

TEST(CourseProgress, TargetsAreWholePercentsOfTheWaypointIndex) {
  struct Case {
    int index, count;
    float target;
  } cases[] = {{0, 2, 0.0f}, {0, 4, 0.0f}, {2, 4, 66.0f}, {0, 6, 0.0f}, {2, 6, 40.0f}, {4, 6, 80.0f}, {6, 8, 85.0f}};
  for (const Case& c : cases)
    EXPECT_EQ(CDiscLevelProcessor::ProgressTarget(c.index, c.count), c.target) << c.index << "/" << c.count;
}

// The course advances when the rear-most disc is strictly past the end of the active segment; the
// bar then runs from the old target to the new one in one second. A disc back behind the end of
// the previous segment steps the course back without touching the bar's timer.
TEST(CourseProgress, AdvanceAndTheOneSecondBar) {
  DiscWorld w;
  auto& level = w.AddLevel(TwoSegments());
  w.ShowAndStart(level);
  CDiscLevelProcessor& p = w.Processor(level);
  for (size_t i = 0; i < 3; ++i) Place(w.Disc(level, i), {static_cast<float>(i) - 1.0f, kDiscY, 10.0f});
  w.Step(3);
  EXPECT_EQ(p.ActiveWayPointIndex, 0);  // level with the end: no advance
  Place(w.Disc(level, 0), {-1.0f, kDiscY, 10.5f});
  Place(w.Disc(level, 1), {0.0f, kDiscY, 10.5f});
  Place(w.Disc(level, 2), {1.0f, kDiscY, 10.5f});
  w.Step();
  EXPECT_EQ(p.ActiveWayPointIndex, 2);
  EXPECT_EQ(p.ProgressPercent, 66.0f);
  EXPECT_EQ(p.OldProgressPercent, 0.0f);
  w.Step(24);  // about half a second
  EXPECT_NEAR(w.GM().ProgressPercent, 33.0f, 3.0f);
  w.Step(30);
  EXPECT_EQ(w.GM().ProgressPercent, 66.0f);
  // The camera's goal follows the rear-most disc on the new segment's centre line; the target
  // glides there.
  EXPECT_NEAR(p.CameraTargetGoal.z, 10.5f + 0.2f, 1e-3f);
  EXPECT_NEAR(p.CameraTargetGoal.x, 0.0f, 1e-4f);
  // Back behind the end of the previous segment.
  Place(w.Disc(level, 1), {0.0f, kDiscY, 9.5f});
  w.Step();
  EXPECT_EQ(p.ActiveWayPointIndex, 0);
  EXPECT_EQ(p.ProgressPercent, 0.0f);
  EXPECT_EQ(p.OldProgressPercent, 0.0f);
}

// A thrown disc reaching the goal post after a pass starts the win; the win is declared only once
// the bar shows 100, one second after the last advance, in the frame after it first does.
TEST(Outcome, TheWinWaitsForAFullBar) {
  DiscWorld w;
  auto& level = w.AddLevel(TwoSegments());
  w.ShowAndStart(level);
  CDiscLevelProcessor& p = w.Processor(level);
  for (size_t i = 0; i < 3; ++i) Place(w.Disc(level, i), {static_cast<float>(i) - 1.0f, kDiscY, 11.0f});
  w.Step();
  ASSERT_EQ(p.ActiveWayPointIndex, 2);
  w.Step(15);  // 0.3 s after the advance
  CDiscLogicController& ref = w.Referee(level);
  ref.IsPassedBetweenOtherDiscs = true;
  w.Disc(level, 0).GetComponent<CDisc>()->SetIsReachGoalPost(true);
  w.Step();
  EXPECT_TRUE(p.IsWinStateActive);
  EXPECT_FALSE(ref.IsPassedBetweenOtherDiscs);  // consumed
  EXPECT_FALSE(w.Disc(level, 0).GetComponent<CDisc>()->GetIsReachGoalPost());
  EXPECT_EQ(p.ProgressPercent, 100.0f);
  int frames = 0;
  while (w.GM().ProgressPercent < 100.0f && frames < 100) {
    EXPECT_EQ(w.GM().GetEndGameState(), EEndGameState::YetUndetermined);
    w.Step();
    ++frames;
  }
  EXPECT_NEAR(frames * kFrame, 0.7f, 0.05f);
  EXPECT_EQ(w.GM().GetEndGameState(), EEndGameState::YetUndetermined);
  w.Step();
  EXPECT_EQ(w.GM().GetEndGameState(), EEndGameState::Win);
  EXPECT_GE(w.Haptics().Count(EHapticTypes::Success), 1);
}

// Reaching the goal post without a pass wins only on a bonus level.
TEST(Outcome, TheGoalPostWithoutAPass) {
  for (bool bonus : {false, true}) {
    SCOPED_TRACE(bonus);
    DiscWorld w;
    LevelPlan plan;
    plan.bonus = bonus;
    auto& level = w.AddLevel(plan);
    w.ShowAndStart(level);
    w.Disc(level, 0).GetComponent<CDisc>()->SetIsReachGoalPost(true);
    w.Step();
    EXPECT_EQ(w.Processor(level).IsWinStateActive, bonus);
    w.Step(60);
    EXPECT_EQ(w.GM().GetEndGameState(), bonus ? EEndGameState::Win : EEndGameState::YetUndetermined);
  }
}

// Off the ground loses on every level; a bomb loses only on a normal level; health running out
// loses; two bonuses in one frame give two points.
TEST(Outcome, WaysToLoseAndHealth) {
  enum class What { OffTheGround, Bomb, LastHealth, TwoBonuses };
  struct Case {
    What what;
    bool bonus;
    EEndGameState verdict;
    int health;
  } cases[] = {
      {What::OffTheGround, false, EEndGameState::Fail, 3}, {What::OffTheGround, true, EEndGameState::Fail, 3},
      {What::Bomb, false, EEndGameState::Fail, 3},         {What::Bomb, true, EEndGameState::YetUndetermined, 3},
      {What::LastHealth, false, EEndGameState::Fail, 0},   {What::TwoBonuses, false, EEndGameState::YetUndetermined, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.what) << " bonus " << c.bonus);
    DiscWorld w;
    LevelPlan plan;
    plan.bonus = c.bonus;
    auto& level = w.AddLevel(plan);
    w.ShowAndStart(level);
    CDiscLevelProcessor& p = w.Processor(level);
    CDisc& disc = *w.Disc(level, 1).GetComponent<CDisc>();
    switch (c.what) {
      case What::OffTheGround: Place(w.Disc(level, 1), {-1.0f, -1.5f, 3.0f}); break;
      case What::Bomb: disc.IsCollidedToBomb = true; break;
      case What::LastHealth:
        p.Health = 1;
        p.HealthLost();
        break;
      case What::TwoBonuses: disc.SetHealthBonusCollected(2); break;
    }
    w.Step();
    EXPECT_EQ(w.GM().GetEndGameState(), c.verdict);
    EXPECT_EQ(p.Health, c.health);
    if (c.what == What::TwoBonuses) {
      EXPECT_EQ(disc.GetHealthBonusCollected(), 0);
    }
    w.Step(6);  // three pulses 0.05 s apart
    EXPECT_EQ(w.Haptics().Count(EHapticTypes::Failure) >= 3, c.verdict == EEndGameState::Fail);
  }
}

// A resting disc pushed into the goal post goes back where it stood when the thrown disc was
// picked, once its body sleeps, on an arc; 0.25 m further back if that spot is taken (layer 13).
TEST(Outcome, PutBackWithOccupancy) {
  for (bool occupied : {false, true}) {
    SCOPED_TRACE(occupied);
    DiscWorld w;
    LevelPlan plan;
    if (occupied)
      plan.extra = [](platform::World& world, platform::SceneObject& root) {
        platform::SceneObject& o = world.CreateObject("Taken", &root);
        o.SetLayer(kPutBackLayer);
        o.GetTransform().SetPosition({-1.0f, kDiscY, 3.0f});
        auto& s = o.AddComponent<platform::SphereCollider>();
        s.SetRadius(0.05f);
        s.SetTrigger(true);
      };
    auto& level = w.AddLevel(plan);
    w.ShowAndStart(level);
    CDiscLevelProcessor& p = w.Processor(level);
    p.SetOtherDiscPos(&w.Disc(level, 0));  // as at a pick of disc 0
    platform::SceneObject& pushed = w.Disc(level, 1);
    Place(pushed, {-1.0f, kDiscY, 8.0f});
    pushed.GetComponent<platform::RigidBody>()->SetVelocity({0.0f, 0.0f, 1.0f});
    pushed.GetComponent<CDisc>()->SetIsNeedSpawnBack(true);
    w.Step();
    EXPECT_TRUE(pushed.GetComponent<CDisc>()->GetIsNeedSpawnBack());  // still moving: waits
    EXPECT_GT(pushed.GetTransform().Position().z, 7.9f);
    ASSERT_TRUE(w.StepUntil([&] { return !pushed.GetComponent<CDisc>()->GetIsNeedSpawnBack(); }, 600));
    // It flies back on an arc, held on its path, and no disc can be picked until it lands.
    float highest = 0.0f;
    int frames = 0;
    while (p.IsAnyDiscPuttingBack() && frames < 200) {
      EXPECT_FALSE(p.CanPickDisc());
      EXPECT_TRUE(pushed.GetComponent<platform::RigidBody>()->IsKinematic());
      highest = std::max(highest, pushed.GetTransform().Position().y);
      w.Step();
      ++frames;
    }
    EXPECT_GT(highest, kDiscY + 0.5f * p.PutBackArcHeightMeter);
    EXPECT_NEAR(frames * kFrame, 5.0f / p.PutBackSpeedMeterPerSec, 0.1f);  // about 5 m at its speed
    EXPECT_TRUE(p.CanPickDisc());
    EXPECT_FALSE(pushed.GetComponent<platform::RigidBody>()->IsKinematic());
    const glm::vec3 expected = occupied ? glm::vec3(-1.0f, kDiscY, 2.75f) : glm::vec3(-1.0f, kDiscY, 3.0f);
    EXPECT_NEAR(glm::distance(pushed.GetTransform().Position(), expected), 0.0f, 1e-3f);
    w.Step(10);  // landed at rest, where it was put
    EXPECT_NEAR(glm::distance(pushed.GetTransform().Position(), expected), 0.0f, 2e-3f);
    EXPECT_EQ(CountLines(w.Log(), "Collide"), occupied ? 1 : 0);
  }
}

// A second start on the same processor keeps one referee (the new one), new discs, and the health
// the last play left.
TEST(Outcome, ARestartInPlaceKeepsOneRefereeAndTheHealth) {
  DiscWorld w;
  auto& level = w.AddLevel(LevelPlan{});
  w.ShowAndStart(level);
  CDiscLevelProcessor& p = w.Processor(level);
  p.HealthLost();
  CDiscLogicController* first = p.DiscLogicController.Get();
  p.EndLevel();
  w.Step();
  // Shown again and started, as a restart without a scene reload does.
  level.DisposeAllLevelSpecificGarbage();
  level.MakeActive(w.GM());
  w.GM().StartLevel();
  w.Step(2);
  EXPECT_NE(p.DiscLogicController.Get(), first);
  std::vector<CDiscLogicController*> referees;
  p.GetSceneObject().GetComponents(referees);
  EXPECT_EQ(referees.size(), 1u);
  EXPECT_EQ(p.Health, 2);
  EXPECT_EQ(w.Health().Health, 2);
  EXPECT_EQ(p.DiscGameObjects->size(), 3u);
  EXPECT_EQ(CNetController::NetControllerInstance->AllNodeObjects, p.DiscGameObjects);
  EXPECT_EQ(p.DiscLogicController->AllDiscGameObjects, p.DiscGameObjects);
}

// The instance every disc-game class reaches is the processor of the level being shown, not the
// one created last; each goal post takes its drift axis from its own level.
TEST(Outcome, TheShownLevelsProcessorIsPublished) {
  DiscWorld w;
  LevelPlan first;
  first.name = "LevelA";
  first.extra = [](platform::World&, platform::SceneObject& root) {
    for (platform::SceneObject* c : root.Children())
      if (c->CompareTag(CProductSpecificItemTags::GoalPost)) c->AddComponent<CGoalPost>();
  };
  LevelPlan second = first;
  second.name = "LevelB";
  second.waypoints = {{0, 0, 0}, {10, 0, 0}};  // runs along +x: the post drifts along z
  auto& a = w.AddLevel(first);
  auto& b = w.AddLevel(second);
  b.LoadLevelObjects();
  w.ShowAndStart(a);
  EXPECT_EQ(CDiscLevelProcessor::DiscLevelProcessorInstance.Get(), &w.Processor(a));
  CGoalPost* post_a = a.GoalPostGameObject->GetComponent<CGoalPost>();
  EXPECT_NEAR(glm::distance(post_a->MoveAxis, glm::vec3(-1, 0, 0)), 0.0f, 1e-5f);
  b.MakeActive(w.GM());
  w.Step();
  EXPECT_EQ(CDiscLevelProcessor::DiscLevelProcessorInstance.Get(), &w.Processor(b));
  CGoalPost* post_b = b.GoalPostGameObject->GetComponent<CGoalPost>();
  EXPECT_NEAR(glm::distance(post_b->MoveAxis, glm::vec3(0, 0, 1)), 0.0f, 1e-5f);
}

// One whole level by scripted throws: the first disc through the gap and into the goal post.
// The pass is graded (crossing 3 m from the launch), the coins are counted at once and booked into
// the stored total when the label lands; the course advances, the bar fills and the level is won
// with the health untouched.
TEST(WholeLevel, AThrowThroughTheGapIntoTheGoalWins) {
  DiscWorld w;
  LevelPlan plan;
  plan.spawn_points = {{0.0f, kDiscY, 0.0f}, {-1.2f, kDiscY, 3.0f}, {1.2f, kDiscY, 3.0f}};
  plan.waypoints = {{0, 0, 0}, {0, 0, 2}, {0, 0, 2}, {0, 0, 12}};
  plan.goal_post = {0.0f, 0.25f, 5.0f};
  plan.goal_post_size = {3.0f, 0.5f, 0.5f};
  auto& level = w.AddLevel(plan);
  w.ShowAndStart(level);
  CDiscLevelProcessor& p = w.Processor(level);
  const int total_before = w.UserData().GetTotalCoins();
  w.Flick(w.Disc(level, 0), {0.0f, 0.0f, -1.0f});
  ASSERT_TRUE(w.StepUntil([&] { return p.IsWinStateActive; }, 200));
  EXPECT_EQ(p.ActiveWayPointIndex, 2);  // the rear-most disc is now one of the others, past z = 2
  ASSERT_TRUE(w.StepUntil([&] { return w.GM().GetEndGameState() != EEndGameState::YetUndetermined; }, 200));
  EXPECT_EQ(w.GM().GetEndGameState(), EEndGameState::Win);
  EXPECT_EQ(w.GM().ProgressPercent, 100.0f);
  ASSERT_TRUE(w.SettleThrow(level));
  w.Step(3);
  EXPECT_EQ(p.Health, 3);  // the winning throw is no miss
  EXPECT_FALSE(w.UI().MissedShotObject->ActiveSelf());
  EXPECT_EQ(w.Haptics().Count(EHapticTypes::Failure), 0);
  // The pass flag went to the goal post: the winning throw itself earns no grade.
  EXPECT_EQ(w.GM().CoinCollected, 0);
  EXPECT_EQ(w.UserData().GetTotalCoins(), total_before);
}

// Two throws on a course of two gaps: the first is graded Very Good and its coins booked on the
// label's arrival, the second misses and costs a health point.
TEST(WholeLevel, AGradedPassThenAMiss) {
  DiscWorld w;
  LevelPlan plan;
  plan.spawn_points = {{0.0f, kDiscY, 0.0f}, {-1.2f, kDiscY, 3.0f}, {1.2f, kDiscY, 3.0f}};
  auto& level = w.AddLevel(plan);
  w.ShowAndStart(level);
  CDiscLevelProcessor& p = w.Processor(level);
  const int total_before = w.UserData().GetTotalCoins();
  w.Flick(w.Disc(level, 0), {0.0f, 0.0f, -1.0f});
  ASSERT_TRUE(w.StepUntil([&] { return w.GM().CoinCollected > 0; }, 300));
  EXPECT_EQ(w.GM().CoinCollected, 150);
  EXPECT_EQ(w.UI().PassAchivementObject->GetComponent<platform::ui::Text>()->GetText(), "Very Good");
  EXPECT_EQ(w.UserData().GetTotalCoins(), total_before);
  w.Step(static_cast<int>(1.5f / kFrame));
  EXPECT_EQ(w.UserData().GetTotalCoins(), total_before + 150);
  // The next throw, sideways from the rear-most disc, misses.
  ASSERT_TRUE(w.SettleThrow(level));
  platform::SceneObject* rear = p.DiscLogicController->GetRearMostDiscGameObject();
  w.Flick(*rear, {0.5f, 0.0f, 0.0f});
  ASSERT_TRUE(w.SettleThrow(level));
  w.Step();
  EXPECT_EQ(p.Health, 2);
  EXPECT_TRUE(w.UI().MissedShotObject->ActiveSelf());
  w.Step(30);
  EXPECT_EQ(w.Health().HealthText->GetText(), "2");
  EXPECT_EQ(w.GM().GetEndGameState(), EEndGameState::YetUndetermined);
}

// Level data the rules cannot play is reported once, naming the object and the field; the level
// then stays still (no discs, no rule run, nothing failing frame after frame).
TEST(BadLevelData, IsReportedOnceAndNothingRuns) {
  enum class Fault { OddWaypoints, UnassignedWaypoint, SegmentOfNoLength, NoTemplate, NoSpawnPoints };
  struct Case {
    Fault fault;
    const char* field;
  } cases[] = {{Fault::OddWaypoints, "'WayPointGameObjects' holds 3 waypoints"},
               {Fault::UnassignedWaypoint, "'WayPointGameObjects[1]' is not assigned"},
               {Fault::SegmentOfNoLength, "segment 0 has no direction"},
               {Fault::NoTemplate, "'DiscPrefabs' is not assigned"},
               {Fault::NoSpawnPoints, "'DiscSpawnPointObjects' is empty"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    DiscWorld w;
    LevelPlan plan;
    if (c.fault == Fault::OddWaypoints) plan.waypoints = {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}};
    if (c.fault == Fault::SegmentOfNoLength) plan.waypoints = {{0, 0, 4}, {0, 0, 4}};
    if (c.fault == Fault::NoSpawnPoints) plan.spawn_points.clear();
    auto& level = w.AddLevel(plan);
    CDiscLevelProcessor& p = *level.GetSceneObject().GetComponent<CDiscLevelProcessor>();
    if (c.fault == Fault::UnassignedWaypoint) p.WayPointGameObjects[1] = nullptr;
    if (c.fault == Fault::NoTemplate) p.DiscPrefabs = nullptr;
    w.ShowAndStart(level);
    w.Press({0.0f, kDiscY, 0.0f});
    w.Step(10);
    EXPECT_FALSE(p.IsLevelPlayable());
    EXPECT_TRUE(p.DiscGameObjects->empty());
    int reports = 0, errors = 0;
    for (const auto& line : w.Log().Lines()) {
      // Only what concerns this level (the fixture has no settings store and no win camera).
      if (line.level != platform::LogLevel::Error || line.message.find("Level01") == std::string::npos) continue;
      ++errors;
      reports += line.message.find(c.field) != std::string::npos;
    }
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(errors, 2);  // the fault and "the level cannot be played"
    EXPECT_EQ(w.GM().GetEndGameState(), EEndGameState::YetUndetermined);
  }
}

// A level without a usable camera rig, ground or goal post is reported naming the level, and is
// still discovered and played: it only lacks that part.
TEST(BadLevelData, AMissingLevelPartIsReportedAndTheLevelStillPlays) {
  struct Case {
    const char* child;        // the part of the level taken away
    bool remove_rig_only;     // true: the object stays, without its ShotSelector
    const char* report;
  } cases[] = {{"CMCamera", false, "has no active \"CMCamera\" object"},
               {"CMCamera", true, "carries no camera rig (ShotSelector)"},
               {"Ground", false, "has no active \"Ground\" object"},
               {"GoalPost", false, "has no active \"GoalPost\" object"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    DiscWorld w;
    LevelPlan plan;
    plan.extra = [&](platform::World& world, platform::SceneObject& root) {
      for (platform::SceneObject* child : root.Children()) {
        if (child->GetName() != c.child) continue;
        if (c.remove_rig_only) {
          world.DestroyImmediate(*child->GetComponent<platform::ShotSelector>());
        } else {
          world.DestroyImmediate(*child);
        }
        break;
      }
    };
    auto& level = w.AddLevel(plan);
    EXPECT_NO_THROW(w.ShowAndStart(level));
    CDiscLevelProcessor& p = w.Processor(level);
    EXPECT_TRUE(p.IsLevelPlayable());
    EXPECT_EQ(p.DiscGameObjects->size(), 3u);
    int reports = 0;
    for (const auto& line : w.Log().Lines())
      if (line.level == platform::LogLevel::Error && line.message.find("Level01") != std::string::npos &&
          line.message.find(c.report) != std::string::npos)
        ++reports;
    EXPECT_EQ(reports, 1);
    // The level runs its rules: a disc off the ground loses it.
    Place(w.Disc(level, 0), {0.0f, -1.5f, 0.0f});
    w.Step(2);
    EXPECT_EQ(w.GM().GetEndGameState(), EEndGameState::Fail);
  }
}
