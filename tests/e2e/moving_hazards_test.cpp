// The autoplay's view of moving hazards: which components count, where they pass, and whether a
// throw leaving at a given moment stays clear of them, for a patrolling follower, a turning bar
// and a bobbing block (any mover that forecasts its pose).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "disc/CDiscSlidePredictor.h"
#include "foundation/CTime.h"
#include "game/autoplay/MovingHazards.h"
#include "motion/CSplineFollower.h"
#include "motion/IMotionForecast.h"
#include "platform/core/Clock.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/path/Spline.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"

namespace {

using game::MovingHazards;
using platform::SceneObject;

constexpr float kDiscY = 0.1f;

// Turns about the vertical at a steady rate, and says so.
class SpinningBar : public platform::Component, public IMotionForecast {
  DP_COMPONENT(SpinningBar)
  float DegPerSec = 90.0f;
  void Update() override {
    GetTransform().Rotate(glm::vec3(0, 1, 0), DegPerSec * platform::Time::DeltaTime(), platform::Space::World);
  }
  bool ForecastWorldPose(float t, Vec3& position, glm::quat& rotation) const override {
    position = GetTransform().Position();
    rotation = glm::angleAxis(glm::radians(DegPerSec * t), glm::vec3(0, 1, 0)) * GetTransform().Rotation();
    return true;
  }
};

// Rises and sinks: y = 0.55 + 0.45 sin(w t) from its start.
class Bobbing : public platform::Component, public IMotionForecast {
  DP_COMPONENT(Bobbing)
  float Phase = 0.0f;
  bool ForecastWorldPose(float t, Vec3& position, glm::quat& rotation) const override {
    position = GetTransform().Position();
    position.y = 0.55f + 0.45f * std::sin(glm::pi<float>() * (Phase + t));
    rotation = GetTransform().Rotation();
    return true;
  }
};

class Hazards : public ::testing::Test {
 protected:
  Hazards() { CTime::GetInstance().Zeroize(); }
  ~Hazards() override { platform::Time::Reset(); }
  SceneObject& Level() { return *level_; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }
  void Gather() { hazards.Gather(*level_, {-6, 0, -3}, {6, 0, 14}); }

  platform::World world{std::make_unique<platform::FixedClock>(0.02)};
  SceneObject* level_ = &world.CreateObject("Level");
  MovingHazards hazards;
  CDiscSlidePredictor slide;
};

// A bomb patrolling a loop across the course (z 4 and z 8, x from -3 to 3).
class Patrol : public Hazards {
 protected:
  Patrol() {
    SceneObject& path = world.CreateObject("Path", level_);
    auto& spline = path.AddComponent<platform::Spline>();
    std::vector<glm::vec3> pts;
    for (auto [x, z] : std::vector<std::pair<float, float>>{{-2, 4}, {2, 4}, {3, 5}, {3, 7}, {2, 8}, {-2, 8}, {-3, 7}, {-3, 5}})
      pts.push_back({x, 0.3f, z});
    spline.SetPoints(pts, true);
    bomb = &world.CreateObject("Bomb", level_);
    bomb->SetTag("Bomb");
    bomb->GetTransform().SetPosition({-2, 0.3f, 4});
    bomb->AddComponent<platform::SphereCollider>().SetRadius(0.39f);
    auto& f = bomb->AddComponent<CSplineFollower>();
    f.Spline = &spline;
    f.SpeedMeterPerSec = 1.5f;
    f.UseSplineForward = true;
    f.TurnRateDegPerSec = 720;
    // A coin riding the same loop is nothing to avoid, nor is a block that stands still.
    SceneObject& car = world.CreateObject("CoinCar", level_);
    car.GetTransform().SetPosition({2, 0, 8});
    car.AddComponent<CSplineFollower>().Spline = &spline;
    SceneObject& coin = world.CreateObject("Coin", &car);
    coin.AddComponent<platform::SphereCollider>().SetTrigger(true);
    SceneObject& block = world.CreateObject("Block", level_);
    block.GetTransform().SetPosition({0, 0.2f, 6});
    block.AddComponent<platform::BoxCollider>();
    Frames(3);  // the followers read their spline
    Gather();
  }
  SceneObject* bomb = nullptr;
};

TEST_F(Patrol, OnlySolidForecastingObjectsAreMoversAndTheirPathIsNoPlaceToRest) {
  EXPECT_EQ(hazards.Count(), 1u);
  EXPECT_TRUE(hazards.Owns(*bomb));
  EXPECT_FALSE(hazards.Owns(*world.Find("Level/CoinCar")));
  EXPECT_FALSE(hazards.Owns(*world.Find("Level/Block")));
  struct Case {
    glm::vec3 p;
    bool clear;
  } cases[] = {{{0, kDiscY, 4}, false}, {{3, kDiscY, 6}, false}, {{0, kDiscY, 2.9f}, false},  // within reach
               {{0, kDiscY, 6}, true},  {{0, kDiscY, 1}, true},  {{0, kDiscY, 10}, true}};
  for (const Case& c : cases) EXPECT_EQ(hazards.RestClear(c.p), c.clear) << c.p.x << ", " << c.p.z;
}

// A throw straight up the course crosses both sides of the loop: some moments to leave are
// unsafe, the first safe one is found, and the bomb really is clear of the disc all the way.
TEST_F(Patrol, AThrowIsHeldUntilTheBombIsClearOfItsWholeSlide) {
  const glm::vec3 from(0.5f, kDiscY, 2.5f), to(0.5f, kDiscY, 8.0f);
  const float speed = slide.SpeedForDistance(glm::length(to - from), 0.0f, 20.0f);
  int unsafe = 0;
  for (float delay = 0.0f; delay < 12.0f; delay += 0.25f) unsafe += !hazards.PathClear(slide, from, to, speed, delay);
  EXPECT_GT(unsafe, 2);
  EXPECT_LT(unsafe, 40);
  // The earliest safe moment after an unsafe one.
  float start = 0.0f;
  while (hazards.PathClear(slide, from, to, speed, start)) start += 0.1f;
  const float wait = hazards.SafeWait(slide, from, to, speed, start, 10.0f, 0.1f);
  ASSERT_GT(wait, 0.0f);
  EXPECT_FALSE(hazards.PathClear(slide, from, to, speed, start + wait - 0.1f));
  // Play it: the bomb moves by its own frames while the disc would slide as predicted.
  const int leave = static_cast<int>(std::lround((start + wait) / 0.02f));
  Frames(leave);
  float closest = 1e9f;
  for (int k = 0; k * 0.02f <= slide.StopTime(speed); ++k) {
    const glm::vec3 disc = from + glm::vec3(0, 0, 1) * slide.DistanceAfter(speed, k * 0.02f);
    const glm::vec3 b = bomb->GetTransform().Position();
    closest = std::min(closest, std::hypot(disc.x - b.x, disc.z - b.z));
    Frames(1);
  }
  EXPECT_GT(closest, 0.39f + 0.45f + 0.3f);
}

TEST_F(Hazards, ATurningBarIsJudgedByWhereItPointsAndWhatItSweeps) {
  SceneObject& bar = world.CreateObject("Bar", level_);
  bar.GetTransform().SetPosition({0, 0.15f, 6});
  bar.AddComponent<platform::BoxCollider>().SetSize({4.0f, 0.3f, 0.3f});  // along x at the start
  bar.AddComponent<SpinningBar>().DegPerSec = 30.0f;                      // along z after 3 s
  Gather();
  ASSERT_EQ(hazards.Count(), 1u);
  // A slide up the course 1.8 m right of the pivot, crossing the bar's line at z = 6.
  const glm::vec3 from(1.8f, kDiscY, 4.0f), to(1.8f, kDiscY, 8.0f);
  const float speed = slide.SpeedForDistance(4.0f, 0.0f, 20.0f);
  float t_cross = 0.0f;
  while (slide.DistanceAfter(speed, t_cross) < 2.0f) t_cross += 0.01f;
  EXPECT_FALSE(hazards.PathClear(slide, from, to, speed, 6.0f - t_cross));  // across the path again
  EXPECT_TRUE(hazards.PathClear(slide, from, to, speed, 3.0f - t_cross));   // along z, beside it
  // Its sweep is a disc of its half length: inside it no disc may rest, beyond it one may.
  EXPECT_FALSE(hazards.RestClear({1.5f, kDiscY, 6}));
  EXPECT_FALSE(hazards.RestClear({0, kDiscY, 7.5f}));
  EXPECT_TRUE(hazards.RestClear({3.2f, kDiscY, 6}));
}

TEST_F(Hazards, ABlockBobbingAboveTheDiscLetsItPassUnderneath) {
  SceneObject& block = world.CreateObject("Bob", level_);
  block.GetTransform().SetPosition({0, 0.55f, 6});
  block.AddComponent<platform::BoxCollider>().SetSize({3.0f, 0.2f, 1.0f});
  block.AddComponent<Bobbing>();
  Gather();
  const glm::vec3 from(0, kDiscY, 3.5f), to(0, kDiscY, 8.5f);
  const float speed = slide.SpeedForDistance(5.0f, 0.0f, 20.0f);
  float t_cross = 0.0f;
  while (slide.DistanceAfter(speed, t_cross) < 2.5f) t_cross += 0.01f;
  // High (y 1.0) at t = 0.5 + 2k, low (y 0.1) at t = 1.5 + 2k.
  EXPECT_TRUE(hazards.PathClear(slide, from, to, speed, 2.5f - t_cross));
  EXPECT_FALSE(hazards.PathClear(slide, from, to, speed, 1.5f - t_cross));
}

TEST_F(Hazards, WaitingIsPaidForWhenChoosingAThrow) {
  SceneObject& bar = world.CreateObject("Bar", level_);
  bar.GetTransform().SetPosition({0, 0.15f, 6});
  bar.AddComponent<platform::BoxCollider>().SetSize({4.0f, 0.3f, 0.3f});
  bar.AddComponent<SpinningBar>().DegPerSec = 30.0f;  // across the right-hand line for a while
  Gather();
  const float speed = slide.SpeedForDistance(4.0f, 0.0f, 20.0f);
  std::vector<MovingHazards::Candidate> throws = {
      {{-4.0f, kDiscY, 4.0f}, {-4.0f, kDiscY, 8.0f}, speed, 5.0f},  // beyond the bar's reach: clear now
      {{1.5f, kDiscY, 4.0f}, {1.5f, kDiscY, 8.0f}, speed, 8.0f},    // worth more, once the bar has turned
  };
  ASSERT_TRUE(hazards.PathClear(slide, throws[0].from, throws[0].to, speed, 0.0f));
  const float wait = hazards.SafeWait(slide, throws[1].from, throws[1].to, speed, 0.0f, 10.0f, 0.1f);
  ASSERT_GT(wait, 0.5f);
  const MovingHazards::Choice patient = hazards.Choose(slide, throws, 0.0f, 10.0f, 0.1f, 0.1f);
  EXPECT_EQ(patient.index, 1);
  EXPECT_NEAR(patient.wait_sec, wait, 1e-4f);
  const MovingHazards::Choice hasty = hazards.Choose(slide, throws, 0.0f, 10.0f, 0.1f, 10.0f);
  EXPECT_EQ(hasty.index, 0);
  EXPECT_EQ(hasty.wait_sec, 0.0f);
  // Nothing safe within the longest wait: no choice.
  const MovingHazards::Choice none = hazards.Choose(slide, {throws[1]}, 0.0f, 0.0f, 0.1f, 0.1f);
  EXPECT_EQ(none.index, -1);
}

}  // namespace
