// The course objects that move by themselves (goal post, obstacles, coins and coin groups), the aim
// net's lines and their texture tiling, and the health and staged-progress widgets.
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "disc/CCoin.h"
#include "disc/CCoinGroup.h"
#include "disc/CLineRendererTileTexture.h"
#include "disc/CObstacle.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiParticleEmitter.h"
#include "tests/disc/DiscTestWorld.h"
#include "ui/CStagedProgressUI.h"
#include "ui/CStagedUIItem.h"

using namespace disctest;

namespace {

// Heading of an object's forward axis about the world vertical, degrees (0 = +z, 90 = +x).
float Heading(const platform::SceneObject& o) {
  const glm::vec3 f = o.GetTransform().Forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

// An obstacle between two points along +z, at `pos`.
CObstacle& AddObstacle(platform::World& w, EObstacleType type, glm::vec3 pos = {0, 0.5f, 5}) {
  platform::SceneObject& a = w.CreateObject("WayA");
  platform::SceneObject& b = w.CreateObject("WayB");
  b.GetTransform().SetPosition({0, 0, 10});
  platform::SceneObject& o = w.CreateObject("Obstacle");
  o.GetTransform().SetPosition(pos);
  auto& obstacle = o.AddComponent<CObstacle>();
  obstacle.ObstacleType = type;
  obstacle.ActiveWayPoints = {&a, &b};
  return obstacle;
}

}  // namespace

// The post drifts across the last segment: toward +x first (-MoveAxis for a segment along +z),
// turning once past +0.2 m and again once past -0.2 m.
TEST(CourseObjects, TheGoalPostDriftsAcrossTheLastSegment) {
  DiscWorld w;
  LevelPlan plan;
  plan.goal_post = {0.0f, 0.25f, 30.0f};
  plan.extra = [](platform::World&, platform::SceneObject& root) {
    for (platform::SceneObject* c : root.Children())
      if (c->CompareTag(CProductSpecificItemTags::GoalPost)) c->AddComponent<CGoalPost>();
  };
  auto& level = w.AddLevel(plan);
  w.ShowAndStart(level);
  platform::SceneObject& post = *level.GoalPostGameObject;
  CGoalPost& drift = *post.GetComponent<CGoalPost>();
  EXPECT_NEAR(glm::distance(drift.MoveAxis, glm::vec3(-1, 0, 0)), 0.0f, 1e-5f);
  EXPECT_TRUE(w.Log().Contains("MoveAxis: " + CSceneUtil::GetVectorString(drift.MoveAxis)));
  float max_x = 0.0f, min_x = 0.0f;
  float prev = post.GetTransform().Position().x;
  EXPECT_GT(prev, 0.0f);  // already moved toward +x
  int turns = 0;
  bool rising = true;
  for (int i = 0; i < 150; ++i) {  // 3 s at 0.5 m/s: out to +0.2, back to -0.2 and out again
    w.Step();
    const float x = post.GetTransform().Position().x;
    if ((x > prev) != rising) {
      rising = x > prev;
      ++turns;
    }
    max_x = std::max(max_x, x);
    min_x = std::min(min_x, x);
    prev = x;
  }
  EXPECT_GE(turns, 2);
  EXPECT_NEAR(max_x, 0.2f, 0.011f);  // past the bound by at most one frame's travel
  EXPECT_NEAR(min_x, -0.2f, 0.011f);
  EXPECT_NEAR(post.GetTransform().Position().z, 30.0f, 1e-4f);
}

TEST(CourseObjects, ObstaclesTurnSlideBobAndSwing) {
  DiscWorld w;
  platform::World& world = w.World();
  CObstacle& turn = AddObstacle(world, EObstacleType::Rotatable);
  CObstacle& slide = AddObstacle(world, EObstacleType::MoveableHorizontal);
  CObstacle& bob = AddObstacle(world, EObstacleType::MoveableVertical);
  CObstacle& left = AddObstacle(world, EObstacleType::HitableLeft);
  CObstacle& right = AddObstacle(world, EObstacleType::HitableRight);
  w.Step();  // Start and the first frame
  EXPECT_NEAR(glm::distance(slide.MoveAxis, glm::vec3(-1, 0, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(left.ActiveWayForwardDir, glm::vec3(0, 0, 1)), 0.0f, 1e-5f);
  float min_y = 10.0f, max_y = -10.0f, min_x = 10.0f, max_x = -10.0f;
  float max_left = -1000.0f, min_right = 1000.0f;
  const glm::quat turn_start = turn.GetTransform().Rotation();
  for (int i = 1; i < 50; ++i) {  // to 1 s
    w.Step();
    const glm::vec3 b = bob.GetTransform().Position();
    min_y = std::min(min_y, b.y);
    max_y = std::max(max_y, b.y);
    const float x = slide.GetTransform().Position().x;
    min_x = std::min(min_x, x);
    max_x = std::max(max_x, x);
    max_left = std::max(max_left, left.HitableObjectTurnDegree);
    min_right = std::min(min_right, right.HitableObjectTurnDegree);
  }
  // 90 degrees a second about the vertical.
  EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(turn_start) * turn.GetTransform().Rotation())), 49 * kFrame * 90.0f, 0.1f);
  // Bobbing between the initial height and 0.2 m above, never below by more than a step.
  EXPECT_GE(min_y, 0.5f - 0.5f * kFrame - 1e-4f);
  EXPECT_NEAR(max_y, 0.7f, 0.011f);
  // The bats reach about +90 and -90 degrees after a second, then come back in the next.
  EXPECT_NEAR(max_left, 90.0f, 1.9f);
  EXPECT_NEAR(min_right, -90.0f, 1.9f);
  EXPECT_NEAR(left.GetSceneObject().GetTransform().Up().x, -1.0f, 0.02f);  // turned about +z
  EXPECT_NEAR(right.GetSceneObject().GetTransform().Up().x, 1.0f, 0.02f);
  for (int i = 0; i < 50; ++i) {
    w.Step();
    const float x = slide.GetTransform().Position().x;
    min_x = std::min(min_x, x);
    max_x = std::max(max_x, x);
  }
  // Sliding across the course, 0.2 m either side (toward +x first), at 0.5 m/s.
  EXPECT_NEAR(max_x, 0.2f, 0.011f);
  EXPECT_NEAR(min_x, -0.2f, 0.011f);
  EXPECT_EQ(std::fabs(slide.MoveDeltaMeterPerSec), 0.5f);
  EXPECT_NEAR(left.HitableObjectTurnDegree, 0.0f, 1.9f);
  EXPECT_NEAR(right.HitableObjectTurnDegree, 0.0f, 1.9f);
  // A type switched while running changes the motion from the next frame.
  const glm::vec3 at = turn.GetTransform().Position();
  turn.ObstacleType = EObstacleType::MoveableVertical;
  w.Step();
  EXPECT_GT(turn.GetTransform().Position().y, at.y);
}

// Coins spin at their rate (DownSample 2: half of it); a group phases its coin children 15 degrees
// apart, skipping children without a coin. A DownSample of 0 is reported with the coin's path and
// counts as 1.
TEST(CourseObjects, CoinsSpinAndGroupsPhaseThem) {
  DiscWorld w;
  platform::World& world = w.World();
  platform::SceneObject& group = world.CreateObject("Group");
  group.SetActive(false);
  platform::SceneObject& c0 = world.CreateObject("Coin0", &group);
  c0.AddComponent<CCoin>().RotationDeltaDegreePerSec = 0.0f;
  world.CreateObject("Plain", &group);
  platform::SceneObject& c1 = world.CreateObject("Coin1", &group);
  c1.AddComponent<CCoin>().RotationDeltaDegreePerSec = 0.0f;
  group.AddComponent<CCoinGroup>();
  group.SetActive(true);
  platform::SceneObject& every = world.CreateObject("Every");
  every.AddComponent<CCoin>();
  platform::SceneObject& half = world.CreateObject("Half");
  half.SetActive(false);
  half.AddComponent<CCoin>().DownSample = 2;
  half.SetActive(true);
  platform::SceneObject& bad = world.CreateObject("Bad");
  bad.SetActive(false);
  bad.AddComponent<CCoin>().DownSample = 0;
  bad.SetActive(true);
  w.Step(10);  // 0.2 s
  EXPECT_NEAR(c0.GetComponent<CCoin>()->PhaseAngleDeg, 0.0f, 1e-6f);
  EXPECT_NEAR(c1.GetComponent<CCoin>()->PhaseAngleDeg, 15.0f, 1e-6f);
  EXPECT_NEAR(Heading(c0), 0.0f, 1e-3f);
  EXPECT_NEAR(Heading(c1), 15.0f, 1e-3f);
  EXPECT_NEAR(Heading(every), 54.0f, 0.01f);  // 270 deg/s for 10 frames
  EXPECT_NEAR(Heading(half), 27.0f, 0.01f);   // turns on 5 of the 10
  EXPECT_EQ(bad.GetComponent<CCoin>()->DownSample, 1);
  EXPECT_NEAR(Heading(bad), 54.0f, 0.01f);
  bool reported = false;
  for (const std::string& m : w.Log().Messages(platform::LogChannel::Diagnostics))
    reported |= m.find("CCoin.DownSample on 'Bad': 0 is not valid; using 1") != std::string::npos;
  EXPECT_TRUE(reported);
}

// The target line runs from the right disc to the left one, seen from the selected disc, whatever
// their order in the list; lines with fewer than two points keep what they showed.
TEST(AimNet, TargetLineOrderOffsetAndClearing) {
  DiscWorld w;
  platform::World& world = w.World();
  CNetController& net = w.Net();
  auto node = [&](const char* name, glm::vec3 p) {
    platform::SceneObject& o = world.CreateObject(name);
    o.GetTransform().SetPosition(p);
    return &o;
  };
  platform::SceneObject* s = node("S", {0, 0, 0});
  platform::SceneObject* a = node("A", {1, 0, 5});
  platform::SceneObject* b = node("B", {-1, 0, 5});
  platform::LineRenderer& target = *net.TargetLineRenderer->RenderElement;
  for (bool a_first : {true, false}) {
    auto list = std::make_shared<DiscList>();
    if (a_first) *list = {s, a, b};
    else *list = {b, s, a};
    net.SetAllNodeObjects(list);
    net.DrawNetBetweenNodesExpectSelectedNode(s);
    ASSERT_EQ(target.PositionCount(), 2);
    EXPECT_EQ(target.GetPosition(0), glm::vec3(1, 0, 5)) << a_first;
    EXPECT_EQ(target.GetPosition(1), glm::vec3(-1, 0, 5)) << a_first;
  }
  net.DrawNetBetweenNodesExpectSelectedNode(nullptr);  // nothing
  EXPECT_EQ(target.PositionCount(), 2);
  CLineRenderer& aim = *net.AimLineRenderer;
  aim.Offset = {0, 0.01f, 0};
  aim.StartWidth = 0.05f;
  aim.EndWidth = 0.02f;
  net.DrawAimNet({0, 0, 0}, {0, 0, 2});
  EXPECT_EQ(aim.RenderElement->GetPosition(0), glm::vec3(0, 0.01f, 0));
  EXPECT_EQ(aim.RenderElement->GetPosition(1), glm::vec3(0, 0.01f, 2));
  EXPECT_EQ(aim.RenderElement->StartWidth, 0.05f);
  EXPECT_EQ(aim.RenderElement->EndWidth, 0.02f);
  // The power cue: a soft pull draws it thinner, full power at the authored widths.
  net.SetAimPower(0.0f);
  net.DrawAimNet({0, 0, 0}, {0, 0, 2});
  EXPECT_LT(aim.RenderElement->StartWidth, 0.5f * 0.05f);
  net.SetAimPower(1.0f);
  net.DrawAimNet({0, 0, 0}, {0, 0, 2});
  EXPECT_EQ(aim.RenderElement->StartWidth, 0.05f);
  std::vector<glm::vec3> one{{5, 5, 5}};
  aim.Show(one);
  EXPECT_EQ(aim.RenderElement->PositionCount(), 2);
  EXPECT_EQ(aim.RenderElement->GetPosition(1), glm::vec3(0, 0.01f, 2));
  net.DrawForceNet({0, 0, 0}, {0, 0, -1});
  net.ClearAllNets();
  EXPECT_EQ(target.PositionCount(), 0);
  EXPECT_EQ(aim.RenderElement->PositionCount(), 0);
  EXPECT_EQ(net.ForceLineRenderer->RenderElement->PositionCount(), 0);
}

TEST(AimNet, TextureTilesOncePerLineWidth) {
  DiscWorld w;
  platform::SceneObject& o = w.World().CreateObject("Tiled");
  auto& line = o.AddComponent<platform::LineRenderer>();
  auto& tile = o.AddComponent<CLineRendererTileTexture>();
  tile.LineWidth = 0.5f;
  struct Case {
    float length;
    glm::vec2 scale, offset;
  } cases[] = {{3.0f, {6.0f, 1.0f}, {-0.5f, 0.0f}}, {3.25f, {6.5f, 1.0f}, {-0.75f, 0.0f}}, {0.75f, {1.5f, 1.0f}, {-1.25f, 0.0f}}};
  w.Step();
  ASSERT_TRUE(tile.LineMaterial);
  for (const Case& c : cases) {
    line.SetPositions({{0, 0, 0}, {0, 0, c.length}});
    w.Step();
    EXPECT_NEAR(tile.LineMaterial->MainTextureScale().x, c.scale.x, 1e-5f) << c.length;
    EXPECT_NEAR(tile.LineMaterial->MainTextureScale().y, c.scale.y, 1e-5f);
    EXPECT_NEAR(tile.LineMaterial->MainTextureOffset().x, c.offset.x, 1e-5f) << c.length;
    EXPECT_NEAR(tile.LineMaterial->MainTextureOffset().y, 0.0f, 1e-6f);
  }
  // An empty line leaves the tiling as it was.
  line.SetPositionCount(0);
  w.Step();
  EXPECT_NEAR(tile.LineMaterial->MainTextureScale().x, 1.5f, 1e-5f);
}

// Each change shows its number half a second after it, and a later change drops the pending one:
// two losses 0.2 s apart read 3 until 0.7 s after the first, then 1. A gain right after a loss
// stops the loss burst and plays the gain burst.
TEST(HealthWidget, TheNumberFollowsHalfASecondLate) {
  DiscWorld w;
  CHealthUI& health = w.Health();
  platform::SceneObject& canvas = *health.GetSceneObject().Parent();
  auto burst = [&](const char* name) {
    platform::SceneObject& o = w.World().CreateObject(name, &canvas);
    return &o.AddComponent<platform::ui::UiParticleEmitter>();
  };
  health.HealthLostParticles = burst("Lost");
  health.HealthGainParticles = burst("Gain");
  w.Step();
  health.SetHealth(3);
  EXPECT_EQ(health.HealthText->GetText(), "3");
  health.HealthLost();
  w.Step(10);
  health.HealthLost();
  w.Step(24);  // 0.68 s after the first loss
  EXPECT_EQ(health.HealthText->GetText(), "3");
  w.Step(2);
  EXPECT_EQ(health.HealthText->GetText(), "1");
  EXPECT_TRUE(health.HealthLostParticles->IsEmitting());
  health.HealthGain();
  EXPECT_FALSE(health.HealthLostParticles->IsEmitting());
  EXPECT_TRUE(health.HealthGainParticles->IsEmitting());
  w.Step(26);
  EXPECT_EQ(health.HealthText->GetText(), "2");
}

// Segments are built on the second frame after the count is set, each grey; three finished stages
// at least two frames apart complete the bar once.
TEST(StagedProgress, BuildsSegmentsAndCountsFinishedStages) {
  DiscWorld w;
  platform::World& world = w.World();
  platform::SceneObject& item_template = world.CreateTemplate("Stage");
  auto& image = item_template.AddComponent<platform::ui::Image>();
  auto& item = item_template.AddComponent<CStagedUIItem>();
  item.FillingImage = &image;
  platform::SceneObject& bar = world.CreateObject("Stages");
  bar.SetActive(false);
  platform::SceneObject& container = world.CreateObject("Container", &bar);
  auto& staged = bar.AddComponent<CStagedProgressUI>();
  staged.StagedUIItemPrefab = &item_template;
  staged.Container = &container;
  bar.SetActive(true);
  w.Step();
  staged.SetStageCount(3);
  w.Step();
  EXPECT_FALSE(w.Log().Contains("Stage Count:3"));
  w.Step();
  EXPECT_TRUE(w.Log().Contains("Stage Count:3"));
  ASSERT_EQ(container.Children().size(), 3u);
  for (platform::SceneObject* c : container.Children())
    EXPECT_EQ(c->GetComponent<platform::ui::Image>()->Color(), Rgba(0.5f, 0.5f, 0.5f, 1.0f));
  staged.SetProgressPercents(1, 100.0f);
  w.Step(26);  // a segment fills in 0.5 s
  EXPECT_NEAR(container.Children()[1]->GetComponent<platform::ui::Image>()->FillAmount(), 1.0f, 1e-5f);
  EXPECT_NEAR(container.Children()[0]->GetComponent<platform::ui::Image>()->FillAmount(), 0.0f, 1e-6f);
  for (int i = 0; i < 3; ++i) {
    staged.SetIsStageFinish(true);
    w.Step(2);
  }
  w.Step(5);
  int done = 0;
  for (const std::string& m : w.Log().Messages()) done += m == "All Stages Done!";
  EXPECT_EQ(done, 1);
  EXPECT_EQ(staged.GetCurrentStageState(), EStageState::AllStageCompleted);
  EXPECT_EQ(staged.GetCurrentStageIndex(), 3);
}

TEST(DiscInterface, StreakAndRacePositionTexts) {
  struct Case {
    int n;
    const char* hit;
    const char* strike;
  } cases[] = {{0, "", ""},
               {1, "", "Nice Strike"},
               {2, "Great Hit", "Great Strike"},
               {3, "Perfect Hit", "Amazing Strike"},
               {4, "Awesome Hit", "Amazing Strike+1"},
               {6, "Awesome Hit+2", "Amazing Strike+3"}};
  for (const Case& c : cases) {
    EXPECT_EQ(CProductSpecificGamePlayUI::HitAchivementText(c.n), c.hit) << c.n;
    EXPECT_EQ(CProductSpecificGamePlayUI::WeaponHitAchivementText(c.n), c.strike) << c.n;
  }
  DiscWorld w;
  CProductSpecificGamePlayUI& ui = w.UI();
  platform::SceneObject& canvas = *ui.PassAchivementObject->Parent();
  ui.TextRacePositionNumberField = &w.World().CreateObject("Pos", &canvas).AddComponent<platform::ui::Text>();
  ui.TextRacePositionNumberSuffixField = &w.World().CreateObject("Suffix", &canvas).AddComponent<platform::ui::Text>();
  struct Pos {
    int pos;
    const char* number;
    const char* suffix;
  } positions[] = {{1, "1", "ST PLACE"}, {2, "2", "ND PLACE"}, {3, "3", "RD PLACE"}, {4, "4", "TH PLACE"},
                   {13, "13", "TH PLACE"}, {21, "21", "TH PLACE"}, {0, "0", "TH PLACE"}};
  for (const Pos& p : positions) {
    ui.SetRacePosition(p.pos);
    EXPECT_EQ(ui.TextRacePositionNumberField->GetText(), p.number);
    EXPECT_EQ(ui.TextRacePositionNumberSuffixField->GetText(), p.suffix) << p.pos;
  }
  // The fail screen names the reason in its colour.
  ui.ShowFailUIs();
  EXPECT_TRUE(ui.FailReasonObject->ActiveSelf());
  EXPECT_EQ(ui.FailReasonObject->GetComponent<platform::ui::Text>()->GetText(), "  Must Pass \n The Green Line");
  EXPECT_EQ(ui.FailReasonObject->GetComponent<platform::ui::Text>()->Color(), Rgba(0, 0, 1, 1));
}

TEST(DiscInterface, EachGradeAMissAndAHealthPickUpPlayTheirOwnSoundAndAnEmptyOneNothing) {
  DiscWorld w;
  CProductSpecificGamePlayUI& ui = w.UI();
  platform::AudioSource& source = *platform::Camera::Main()->GetSceneObject().GetComponent<platform::AudioSource>();
  platform::AudioClip good("Good", 44100, 1, std::vector<int16_t>(441, 0));
  platform::AudioClip very_good("VeryGood", 44100, 1, std::vector<int16_t>(441, 0));
  platform::AudioClip great("Great", 44100, 1, std::vector<int16_t>(441, 0));
  platform::AudioClip missed("Missed", 44100, 1, std::vector<int16_t>(441, 0));
  auto give = [](CAudioVariant& sound, platform::AudioClip& clip) {
    sound.Clips.resize(1);
    sound.Clips[0].Clip = &clip;
  };
  give(ui.GoodPassSound, good);
  give(ui.VeryGoodPassSound, very_good);
  give(ui.GreatPassSound, great);
  give(ui.MissedShotSound, missed);

  const struct {
    EPassState grade;
    platform::AudioClip* heard;
  } cases[] = {{EPassState::Great, &great}, {EPassState::Good, &good}, {EPassState::VeryGood, &very_good}};
  for (const auto& c : cases) {
    ui.PlayPassSound(c.grade);
    EXPECT_EQ(source.GetClip(), c.heard) << c.heard->Name();
  }
  ui.ShowMissedShotAnim("Missed");
  EXPECT_EQ(source.GetClip(), &missed);
  ui.PlayPassSound(EPassState::Idle);  // no grade, no sound
  ui.HealthGain();                     // no health sound authored
  EXPECT_EQ(source.GetClip(), &missed);
}
