// Play paused while the app is out of sight: nothing is updated or stepped, game time stands
// still, every system is told, and play goes on after the pause without a jump in time.
#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "tests/platform/core/TestComponents.h"

namespace {

struct Listener : platform::FrameSystem {
  int suspended = 0, resumed = 0, before_input = 0, rendered = 0;
  bool resume_at_next_input = false;
  void Suspended(platform::World&) override { ++suspended; }
  void Resumed(platform::World&) override { ++resumed; }
  void BeforeInput(platform::World& w) override {
    ++before_input;
    // The window's events arrive here, the way back included.
    if (resume_at_next_input) w.Resume();
  }
  void Render(platform::World&) override { ++rendered; }
};

}  // namespace

TEST(WorldSuspend, PlayStandsStillWhileOutOfSightAndGoesOnWithoutAJump) {
  platform::Time::Reset();
  platform::World world(std::make_unique<platform::FixedClock>(0.02));
  Listener listener;
  world.AddSystem(listener);
  platform::SceneObject& o = world.CreateObject("Disc");
  coretest::Recorder& r = coretest::AddRecorder(o, "disc");
  for (int i = 0; i < 5; ++i) world.Step();
  const int updates = r.updates, fixed = r.fixed_updates, drawn = listener.rendered;
  const double time = platform::Time::NowPrecise();

  world.Suspend();
  world.Suspend();  // a second focus loss changes nothing
  EXPECT_TRUE(world.IsSuspended());
  EXPECT_EQ(listener.suspended, 1);
  const int inputs = listener.before_input;
  for (int i = 0; i < 50; ++i) world.Step();
  EXPECT_EQ(r.updates, updates);
  EXPECT_EQ(r.fixed_updates, fixed);
  EXPECT_EQ(listener.rendered, drawn);
  EXPECT_EQ(platform::Time::NowPrecise(), time);
  EXPECT_EQ(listener.before_input, inputs + 50) << "events are still read, or the way back would be lost";

  listener.resume_at_next_input = true;
  world.Step();  // the focus comes back in this frame's events
  listener.resume_at_next_input = false;
  EXPECT_FALSE(world.IsSuspended());
  EXPECT_EQ(listener.resumed, 1);
  world.Step();
  EXPECT_GT(r.updates, updates);
  EXPECT_NEAR(platform::Time::NowPrecise(), time + 0.02, 1e-9) << "one frame later, not the length of the pause";
  world.RemoveSystem(listener);
}
