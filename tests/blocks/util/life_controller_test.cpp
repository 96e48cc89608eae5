/*
 * Drives a component through exact sixteenth-second frames and checks when it scales, notifies and
 * ends. The fixture builds a pooling system and a label; a test attaches the component, writes its
 * public fields before the next frame and then counts frames. The first frame after the start has
 * age 0, so a lifetime of n sixteenths ends in frame n + 1. `Ref` handles show whether an object
 * or component still exists, and `notified` records the calls of the notifier.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../BlocksTest.h"
#include "platform/core/Log.h"
#include "util/CLifeController.h"
#include "util/CObjectPoolingSystem.h"

namespace {

using platform::Ref;
using platform::SceneObject;

// Sixteenth-second frames: every frame time is exact in binary.
class LifeController : public WorldTest {
 protected:
  LifeController() : WorldTest(1.0 / 16.0) {
    pool = &world.CreateObject("Pool").AddComponent<CObjectPoolingSystem>();
    label = &world.CreateObject("Label");
    Frames(1);
  }
  // Attached, then set up, as the interface does: the fields are read from its start on.
  CLifeController& Attach() {
    CLifeController& life = label->AddComponent<CLifeController>();
    life.LifeTimeNotifier = [this](SceneObject& o) { notified.push_back(&o); };
    return life;
  }
  float ScaleX() const { return label->GetTransform().LocalScale().x; }

  platform::ScopedLogCapture capture;
  CObjectPoolingSystem* pool;
  SceneObject* label;
  std::vector<SceneObject*> notified;
};

// The scale moves linearly from 1 to 1.5 over 0.35 s and then stays. Age 5/16 gives 1 + 0.5 *
// 0.3125 / 0.35, about 1.446, while age 6/16 is already past the scaling time.
TEST_F(LifeController, GrowsHoldsThenSetsTheEndScaleAndRemovesOnlyItself) {
  CLifeController& life = Attach();
  life.DestroyObjectWhenFinished = false;
  life.LifeTimeSec = 0.5f;
  life.ScaleTimeSec = 0.35f;
  life.EndScale = Vec3(1.5f);
  Ref<CLifeController> ref = &life;

  std::vector<float> scales;
  for (int i = 0; i < 8; ++i) {  // ages 0 .. 7/16 s
    Frames(1);
    scales.push_back(ScaleX());
  }
  EXPECT_FLOAT_EQ(scales[0], 1.0f);
  for (int i = 1; i <= 5; ++i) EXPECT_FLOAT_EQ(scales[i], 1.0f + 0.5f * (i / 16.0f) / 0.35f) << i;
  EXPECT_FLOAT_EQ(scales[6], 1.5f);  // 0.375 s: held at the end
  EXPECT_FLOAT_EQ(scales[7], 1.5f);
  EXPECT_TRUE(notified.empty());
  ASSERT_TRUE(ref);

  Frames(1);  // 0.5 s
  EXPECT_EQ(notified, (std::vector<SceneObject*>{label}));
  EXPECT_FALSE(ref);
  EXPECT_TRUE(label->ActiveSelf());
  EXPECT_EQ(label->GetTransform().LocalScale(), Vec3(1.5f));
  Frames(3);
  EXPECT_EQ(notified.size(), 1u);
}

TEST_F(LifeController, ByDefaultTheObjectLeavesThroughThePoolWhenItsTimeIsUp) {
  CLifeController& life = Attach();
  life.LifeTimeSec = 0.25f;
  Frames(4);  // ages 0 .. 3/16
  EXPECT_TRUE(label->ActiveSelf());
  EXPECT_EQ(label->GetTransform().LocalScale(), Vec3(1));  // no scaling by default
  Frames(1);
  EXPECT_EQ(notified, (std::vector<SceneObject*>{label}));
  EXPECT_FALSE(label->ActiveSelf());
  EXPECT_EQ(pool->DestroyedCount(), 1u);
  // Taken after the removal: the pool has only switched the object off, so the handle must still
  // be set five frames later.
  Ref<SceneObject> kept = label;
  Frames(5);
  EXPECT_TRUE(kept);
  EXPECT_EQ(notified.size(), 1u);
}

TEST_F(LifeController, WithoutThePoolTheObjectIsDestroyedOutright) {
  CLifeController& life = Attach();
  life.UseObjectPoolingSystem = false;
  Ref<SceneObject> ref = label;
  Frames(1);  // a lifetime of 0 ends in the first frame
  EXPECT_EQ(notified.size(), 1u);
  EXPECT_FALSE(ref);
  EXPECT_EQ(pool->DestroyedCount(), 0u);
}

TEST_F(LifeController, WithNoPoolingSystemInTheSceneTheObjectStillLeavesOnce) {
  world.DestroyImmediate(pool->GetSceneObject());
  Attach();
  Ref<SceneObject> ref = label;
  Frames(1);
  EXPECT_FALSE(ref);
  Frames(2);
  EXPECT_EQ(notified.size(), 1u);
  EXPECT_TRUE(capture.Sink().Contains("CSceneUtil.Destroy: no object pooling system; destroying Label outright"));
}

TEST_F(LifeController, TheLifetimeCountsFromTheStartNotFromTheAdd) {
  CLifeController& life = label->AddComponent<CLifeController>();
  life.DestroyObjectWhenFinished = false;
  life.LifeTimeSec = 0.125f;
  // Ten inactive frames are 0.625 s, five times the lifetime. The age still starts at 0 on
  // activation, so two frames reach 1/16 and the third reaches 0.125.
  label->SetActive(false);  // not started while inactive
  Frames(10);
  label->SetActive(true);
  Ref<CLifeController> ref = &life;
  Frames(2);
  EXPECT_TRUE(ref);
  Frames(1);
  EXPECT_FALSE(ref);
}

}  // namespace
