/*
 * Checks the two components that carry an object from a start to an end point: one flies straight,
 * the other first makes a random hop and then flies from where it landed. A test attaches a
 * component to a label, steps the world in frames of 1/16 s and compares positions at known ages.
 * The first frame has age 0, and the frame that reaches the travel time finishes the flight
 * without moving the object. Finishing calls the notifier and then either returns the object to
 * the pool, destroys it, or removes just the component.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../BlocksTest.h"
#include "motion/CObjectJumpTransformer.h"
#include "motion/CObjectTransformer.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "util/CObjectPoolingSystem.h"

namespace {

using platform::Ref;
using platform::SceneObject;

// Sets up a pool and a label to fly. The pool's destroy count tells a return through the pool from
// an outright destroy.
class Flight : public WorldTest {
 protected:
  // 1/16 s is exact in binary, so ages and lerp fractions carry no rounding error and positions
  // can be compared with EXPECT_EQ.
  Flight() : WorldTest(1.0 / 16.0) {
    pool = &world.CreateObject("Pool").AddComponent<CObjectPoolingSystem>();
    label = &world.CreateObject("Label");
    Frames(1);
  }
  // The fields are set right after the component is added and before a frame is stepped, so the
  // flight's first frame already sees them.
  template <class T>
  T& Attach(Vec3 start, Vec3 end, float travel_sec) {
    T& t = label->AddComponent<T>();
    t.StartPoint = start;
    t.EndPoint = end;
    t.TravelTimeSec = travel_sec;
    t.LifeTimeNotifier = [this](SceneObject& o) { notified.push_back(&o); };
    return t;
  }
  Vec3 Position() const { return label->GetTransform().Position(); }

  platform::ScopedLogCapture capture;
  CObjectPoolingSystem* pool;
  SceneObject* label;
  std::vector<SceneObject*> notified;
};

TEST_F(Flight, StraightFlightLerpsThenNotifiesAndLeavesThroughThePool) {
  Attach<CObjectTransformer>(Vec3(0, 0, 0), Vec3(160, 80, 0), 0.5f);
  for (int i = 0; i < 8; ++i) {
    Frames(1);
    // The age is i / 16 s: i = 0 gives the start point and i = 7 gives f = 0.875, that is (140,
    // 70).
    const float f = (i / 16.0f) / 0.5f;
    EXPECT_EQ(Position(), Vec3(160 * f, 80 * f, 0)) << i;
  }
  EXPECT_TRUE(notified.empty());
  Frames(1);  // 0.5 s: over, without a last move
  EXPECT_EQ(notified, (std::vector<SceneObject*>{label}));
  EXPECT_FALSE(label->ActiveSelf());
  EXPECT_EQ(pool->DestroyedCount(), 1u);
  // Two further frames show that the notifier is not called a second time.
  Frames(2);
  EXPECT_EQ(notified.size(), 1u);
}

TEST_F(Flight, AZeroTravelTimeFinishesInTheFirstFrame) {
  Attach<CObjectTransformer>(Vec3(5), Vec3(9), 0.0f);
  // The first frame has age 0, which already counts as having reached a travel time of 0.
  Frames(1);
  EXPECT_EQ(notified.size(), 1u);
  EXPECT_FALSE(label->ActiveSelf());
}

TEST_F(Flight, WhenNotDestroyingOnlyTheComponentGoesAndTheObjectStaysWhereTheFlightLeftIt) {
  auto& t = Attach<CObjectTransformer>(Vec3(0), Vec3(100, 0, 0), 0.25f);
  t.DestroyObjectWhenFinished = false;
  Ref<CObjectTransformer> ref = &t;
  // 0.25 s are four moves, at x = 0, 25, 50 and 75. The fifth frame finishes the flight, so the
  // object never reaches x = 100.
  Frames(5);
  EXPECT_EQ(notified.size(), 1u);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(label->ActiveSelf());
  EXPECT_EQ(Position(), Vec3(75, 0, 0));  // the last step of the flight
}

TEST_F(Flight, WithoutThePoolTheObjectIsDestroyedOutright) {
  auto& t = Attach<CObjectTransformer>(Vec3(0), Vec3(1), 0.0f);
  t.UseObjectPoolingSystem = false;
  Ref<SceneObject> ref = label;
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(pool->DestroyedCount(), 0u);
}

// The hop of a reward label: 0.5 s to a random point at most 180 px sideways and 72 px up or
// down, on an arc 150 to 200 px high; then the straight flight; then the pool's destroy.
TEST_F(Flight, JumpHopsWithinItsBoundsThenFliesToTheEndInItsTravelTime) {
  const Vec3 start(500, 900, 0), end(100, 1800, 0);
  for (uint64_t seed : {1u, 2u, 3u, 42u, 77u, 1234u}) {
    SCOPED_TRACE(seed);
    // The previous round's label went back to the pool, so each seed gets a new one and an empty
    // notification list.
    label = &world.CreateObject("Label");
    notified.clear();
    // Seeded before the component is added, so that the hop's random draws follow from this seed.
    platform::Random::Seed(seed);
    Attach<CObjectJumpTransformer>(start, end, 0.25f);
    std::vector<Vec3> hop;
    for (int i = 0; i <= 8; ++i) {  // ages 0 .. 0.5 s
      Frames(1);
      hop.push_back(Position());
    }
    const Vec3 landing = hop[8];  // u = 1: the jump point
    EXPECT_EQ(landing.z, 0.0f);
    const float dx = landing.x - start.x, dy = landing.y - start.y;
    // The landing points fill an ellipse with half axes 180 and 180 * 0.4 = 72. Dividing dy by 0.4
    // turns it into a circle; the factor 1.0001 allows for float rounding.
    EXPECT_LE(dx * dx + (dy / 0.4f) * (dy / 0.4f), 180.0f * 180.0f * 1.0001f);
    EXPECT_LE(std::abs(dy), 72.0f + 1e-3f);
    // The arc is measured from the middle of the line between start and landing, since the landing
    // may lie higher or lower than the start.
    const float rise = hop[4].y - (start.y + landing.y) / 2.0f;  // u = 0.5: the top of the arc
    EXPECT_GE(rise, 150.0f);
    EXPECT_LE(rise, 200.0f);
    EXPECT_NEAR(hop[4].x, (start.x + landing.x) / 2.0f, 1e-3f);

    Frames(1);  // the hop ends: no move in that frame
    EXPECT_EQ(Position(), landing);
    // The flight's clock starts in the frame that ended the hop, so the next frame is already 1/16
    // s in, a quarter of the 0.25 s.
    for (float f : {0.25f, 0.5f, 0.75f}) {  // the flight, from the landing point
      Frames(1);
      EXPECT_NEAR(Position().x, landing.x + (end.x - landing.x) * f, 1e-3f);
      EXPECT_NEAR(Position().y, landing.y + (end.y - landing.y) * f, 1e-3f);
    }
    EXPECT_TRUE(notified.empty());
    Frames(1);  // 0.25 s of flight
    EXPECT_EQ(notified, (std::vector<SceneObject*>{label}));
    EXPECT_FALSE(label->ActiveSelf());
  }
}

TEST_F(Flight, ASeededHopRepeats) {
  auto landing = [&](uint64_t seed) {
    SceneObject& o = world.CreateObject("l");
    platform::Random::Seed(seed);
    auto& t = o.AddComponent<CObjectJumpTransformer>();
    t.StartPoint = Vec3(0);
    t.EndPoint = Vec3(0);
    // Nine frames cover the ages 0 to 0.5 s, so the position read is the landing point, before the
    // straight flight begins.
    Frames(9);
    return o.GetTransform().Position();
  };
  EXPECT_EQ(landing(9), landing(9));
  EXPECT_NE(landing(9), landing(10));
}

}  // namespace
