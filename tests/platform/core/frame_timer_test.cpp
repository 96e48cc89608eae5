// The frame timer counts whole frames after the ones it was told to skip, up to its room.
#include <gtest/gtest.h>

#include "platform/core/FrameTimer.h"
#include "platform/core/World.h"

namespace {
using namespace platform;

TEST(FrameTimer, CountsTheFramesAfterTheSkippedOnesUpToItsRoom) {
  const struct {
    size_t skip, capacity;
    int frames;
    size_t counted;
  } cases[] = {
      {0, 100, 1, 0},  // the first frame has no start to count from
      {0, 100, 5, 4},
      {3, 100, 10, 6},
      {0, 4, 20, 4},   // no more than its room: nothing grows while the game runs
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frames);
    World world;
    FrameTimer timer(c.skip, c.capacity);
    world.AddSystem(timer);
    world.Run(c.frames);
    world.RemoveSystem(timer);
    EXPECT_EQ(timer.Count(), c.counted);
    if (c.counted == 0) {
      EXPECT_EQ(timer.MedianSeconds(), 0.0);
    }
    EXPECT_LE(timer.PercentileSeconds(0.0), timer.MedianSeconds());
    EXPECT_LE(timer.MedianSeconds(), timer.PercentileSeconds(1.0));
  }
}

}  // namespace
