/*
 * Steps a small world frame by frame and watches a blinker change its object's scale. The fixture
 * gives the object size 2, so a minimum scale of 0.5 means a smallest size of 1. The tests follow
 * a pulse through its ways of ending: running out, being restarted and being switched off.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/CBlinker.h"
#include "foundation/CTime.h"
#include "platform/core/World.h"

namespace {

// A world on the fixed 1/60 s clock with one object of size 2 carrying a blinker.
class BlinkerTest : public ::testing::Test {
 protected:
  BlinkerTest() : object(world.CreateObject("Coin")) {
    CTime::GetInstance().Zeroize();
    object.GetTransform().SetLocalScale(Vec3(2.0f));
    blinker = &object.AddComponent<CBlinker>();
  }
  void TearDown() override { CTime::GetInstance().Zeroize(); }

  float ScaleX() const { return object.GetTransform().LocalScale().x; }

  // Must stay declared before object: members are initialised in this order, and object is created
  // from world.
  platform::World world;
  platform::SceneObject& object;
  CBlinker* blinker = nullptr;
};

TEST_F(BlinkerTest, PulsesBetweenMinScaleAndFullSizeThenRestoresIt) {
  blinker->Freq = 1.0f;
  blinker->MinScale = 0.5f;
  blinker->DurationSec = 1.0f;
  blinker->BlinkOnAwake = true;

  float smallest = 10.0f;
  float largest = 0.0f;
  int frames = 0;
  world.Step();  // starts the blink
  while (blinker->GetIsActive() && frames < 200) {
    smallest = std::min(smallest, ScaleX());
    largest = std::max(largest, ScaleX());
    world.Step();
    ++frames;
  }
  EXPECT_FALSE(blinker->GetIsActive());
  EXPECT_NEAR(smallest, 1.0f, 1e-3f) << "half of the size before pulsing";
  EXPECT_NEAR(largest, 2.0f, 1e-3f);
  EXPECT_GE(smallest, 1.0f - 1e-5f);
  EXPECT_LE(largest, 2.0f + 1e-5f);
  EXPECT_EQ(object.GetTransform().LocalScale(), Vec3(2.0f)) << "exactly the size before pulsing";
  // The step before the loop starts the pulse, so 60 loop steps reach 1 s and the 61st ends it.
  EXPECT_EQ(frames, 61) << "still pulsing at exactly 1 s; ends on the frame after";
}

TEST_F(BlinkerTest, RestartingMidPulseKeepsTheSizeBeforePulsing) {
  world.Step();  // started, not blinking
  blinker->StartBlink(1.0f, 1.0f, 0.5f);
  world.Run(45);  // at 0.75 s the pulse is at its smallest
  ASSERT_LT(ScaleX(), 1.2f);
  // Restarts while the object is near size 1. Were that taken as the full size, the end would
  // restore about 1 instead of 2. The new pulse lasts 0.5 s, about 30 frames, so 40 see it out.
  blinker->StartBlink(0.5f, 2.0f, 0.25f);
  world.Run(40);
  EXPECT_FALSE(blinker->GetIsActive());
  EXPECT_EQ(object.GetTransform().LocalScale(), Vec3(2.0f));
}

TEST_F(BlinkerTest, SwitchingOffStopsWhereItStands) {
  world.Step();
  blinker->StartBlink(5.0f, 1.0f, 0.5f);
  world.Run(45);
  blinker->SetIsActive(false);
  const float held = ScaleX();
  // Proves the pulse was stopped while shrunken; a blinker that jumped back to size 2 would fail
  // here.
  ASSERT_LT(held, 1.5f);
  world.Run(10);
  EXPECT_EQ(ScaleX(), held);
}

TEST_F(BlinkerTest, WithoutBlinkOnAwakeNothingPulses) {
  blinker->Freq = 1.0f;
  blinker->MinScale = 0.5f;
  blinker->DurationSec = 1.0f;
  world.Run(30);
  EXPECT_FALSE(blinker->GetIsActive());
  EXPECT_EQ(ScaleX(), 2.0f);
}

}  // namespace
