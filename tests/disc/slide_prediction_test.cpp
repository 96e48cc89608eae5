// The predicted stop of a throw: its arithmetic, and real throws on open ground stopping where it
// says.
#include <cmath>

#include "disc/CDiscSlidePredictor.h"
#include "tests/disc/DiscTestWorld.h"

using namespace disctest;

namespace {

// A level whose other discs stand well aside, so a throw along z meets nothing.
LevelPlan OpenField() {
  LevelPlan plan;
  plan.spawn_points = {{0.0f, kDiscY, 0.0f}, {-5.0f, kDiscY, 0.0f}, {5.0f, kDiscY, 0.0f}};
  return plan;
}

}  // namespace

TEST(SlidePrediction, TheSlideGrowsWithSpeedAndInvertsToIt) {
  const CDiscSlidePredictor p;  // the disc template's feel
  EXPECT_NEAR(p.SlideDistance(10.0f), 5.64f, 0.02f);
  EXPECT_EQ(p.SlideDistance(0.0f), 0.0f);
  EXPECT_EQ(p.SlideDistance(-3.0f), 0.0f);
  float last = 0.0f;
  for (float v = 0.5f; v <= 10.0f; v += 0.5f) {
    const float s = p.SlideDistance(v);
    EXPECT_GT(s, last);
    last = s;
    EXPECT_NEAR(p.SpeedForDistance(s, 0.0f, 20.0f), v, 1e-3f) << v;
    // The distance after the stop time is the whole slide; halfway it is most of it.
    EXPECT_NEAR(p.DistanceAfter(v, p.StopTime(v)), s, 1e-4f) << v;
    EXPECT_NEAR(p.DistanceAfter(v, 100.0f), s, 1e-4f) << v;
    EXPECT_GT(p.DistanceAfter(v, 0.5f * p.StopTime(v)), 0.5f * s) << v;
  }
  EXPECT_FLOAT_EQ(p.SpeedForDistance(0.01f, 2.5f, 10.0f), 2.5f);
  EXPECT_FLOAT_EQ(p.SpeedForDistance(100.0f, 2.5f, 10.0f), 10.0f);
  // Without drag the slide is v^2 / 2a.
  const CDiscSlidePredictor no_drag(0.0f, 2.0f);
  EXPECT_NEAR(no_drag.SlideDistance(4.0f), 4.0f, 1e-5f);
  EXPECT_NEAR(no_drag.StopTime(4.0f), 2.0f, 1e-5f);
  // The stop lies along the launch, on the start's height.
  const glm::vec3 stop = p.PredictStopPoint({1, 0.1f, 2}, {3, 5, 4});
  EXPECT_NEAR(glm::length(stop - glm::vec3(1, 0.1f, 2) - glm::vec3(0.6f, 0, 0.8f) * p.SlideDistance(5.0f)), 0.0f, 1e-4f);
}

// Real throws through the pointer on the game's ground: each stops within a few per cent of the
// prediction made from the disc's own body and the ground it slides on, and of what the aim drew
// while the pull was held (the stop marker's centre, where the aim line ends).
TEST(SlidePrediction, AnUnobstructedThrowStopsWhereItWasPredicted) {
  struct Case {
    glm::vec3 pull;  // launch = -10 x pull
  } cases[] = {{{0.0f, 0.0f, -0.3f}}, {{0.0f, 0.0f, -0.65f}}, {{0.0f, 0.0f, -1.0f}}, {{0.5f, 0.0f, -0.7f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pull " << c.pull.x << ", " << c.pull.z);
    DiscWorld w;
    auto& level = w.AddLevel(OpenField());
    w.ShowAndStart(level);
    platform::SceneObject& disc = w.Disc(level, 0);
    const glm::vec3 start = disc.GetTransform().Position();
    platform::SceneObject* ground = w.World().Find("Level01/Ground");
    ASSERT_NE(ground, nullptr);
    const CDiscSlidePredictor p = CDiscSlidePredictor::ForDisc(disc, ground);
    EXPECT_NEAR(p.DragPerSec, 1.0f, 1e-6f);
    EXPECT_NEAR(p.FrictionDecelMeterPerSec2, 0.3f * 9.81f, 1e-4f);
    const glm::vec3 velocity = -10.0f * c.pull;
    const glm::vec3 predicted = p.PredictStopPoint(start, velocity);
    w.Press(start + glm::vec3(0.0f, 0.1f, 0.0f));
    w.Drag({start.x + c.pull.x, kDiscY, start.z + c.pull.z});
    const platform::LineRenderer& ring = *w.Net().StopMarkerRenderer->RenderElement;
    const platform::LineRenderer& aim = *w.Net().AimLineRenderer->RenderElement;
    ASSERT_GT(ring.PositionCount(), 8);
    glm::vec3 drawn(0.0f);
    for (int i = 0; i < ring.PositionCount() - 1; ++i) drawn += ring.GetPosition(i);  // the last closes the ring
    drawn /= static_cast<float>(ring.PositionCount() - 1);
    const glm::vec3 aim_end = aim.GetPosition(aim.PositionCount() - 1);
    w.Release();
    ASSERT_TRUE(w.SettleThrow(level));
    const glm::vec3 stop = disc.GetTransform().Position();
    const float slide = glm::length(predicted - start);
    ASSERT_GT(slide, 0.5f);
    EXPECT_GT(glm::length(stop - start), 0.5f * slide);  // it did slide
    EXPECT_LT(glm::length(glm::vec3(stop.x - predicted.x, 0, stop.z - predicted.z)), 0.1f * slide)
        << "stopped at " << stop.x << ", " << stop.z << "; predicted " << predicted.x << ", " << predicted.z;
    EXPECT_LT(glm::length(glm::vec3(stop.x - drawn.x, 0, stop.z - drawn.z)), 0.1f * slide)
        << "stopped at " << stop.x << ", " << stop.z << "; the marker stood at " << drawn.x << ", " << drawn.z;
    EXPECT_LT(glm::length(glm::vec3(aim_end.x - drawn.x, 0, aim_end.z - drawn.z)), 0.01f) << "the aim line ends there";
  }
}
