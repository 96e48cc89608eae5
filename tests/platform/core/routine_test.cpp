/*
 * Drives coroutine routines on components through a World whose fixed clock gives 0.1 s frames.
 * Host's coroutines log what they do with the game time, so a test can compare a whole timeline at
 * once, and a RoutineHandle stops, restarts or queries a routine. The first Step lands at t = 0,
 * so tests that check times take it before starting a routine. The later tests reach operations
 * and routines by name through TypeRegistry, where a type has to be registered before its names
 * are used.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

namespace {

struct Host : Component {
  DP_COMPONENT(Host)
  std::vector<std::string> log;
  int steps = 0;
  void Note(std::string what) { log.push_back(what + "@" + NumberText(Time::Now())); }
  Routine Counter(float wait) {
    while (true) {
      // Counting before the wait makes steps 1 as soon as StartRoutine returns.
      ++steps;
      Note("step");
      co_await WaitSeconds{wait};
    }
  }
  Routine PerFrame() {
    for (;;) {
      ++steps;
      co_await NextFrame{};
    }
  }
  // Logs n + 1 entries, since a wait also follows the last pulse. With n = 0 it logs "done"
  // without suspending.
  Routine Pulses(int n, float period) {
    for (int i = 0; i < n; ++i) {
      Note("pulse");
      co_await WaitSeconds{period};
    }
    Note("done");
  }
  Routine Inner() {
    Note("inner-a");
    co_await NextFrame{};
    Note("inner-b");
    co_await NextFrame{};
    Note("inner-c");
  }
  Routine Outer() {
    Note("outer-a");
    // The inner coroutine runs within the outer's own resume, and the outer goes on as soon as the
    // inner returns, with no frame between them.
    co_await Inner();
    Note("outer-b");
  }
  Routine Throws() {
    // Suspending first makes the exception surface in a later frame instead of inside
    // StartRoutine.
    co_await NextFrame{};
    throw std::runtime_error("routine failed");
  }
};

class Routines : public ::testing::Test {
 protected:
  // 0.1 s frames so the times are easy to read.
  World world{std::make_unique<FixedClock>(0.1)};
  // Must stay below world, because members are initialised in declaration order and this one uses
  // world.
  Host& host = world.CreateObject("host").AddComponent<Host>();
};

TEST_F(Routines, FirstStepRunsInsideTheStartingCall) {
  host.StartRoutine(host.Counter(1.0f));
  EXPECT_EQ(host.steps, 1);
}

TEST_F(Routines, WaitSecondsResumesInTheFirstFrameAtOrAfterTheWaitWithoutCatchUp) {
  world.Step();  // t = 0
  host.StartRoutine(host.Pulses(3, 0.25f));
  // Each wait counts from the frame that resumed the routine: 0 + 0.25 lands on 0.3, 0.3 + 0.25 =
  // 0.55 on 0.6, and 0.85 on 0.9. Catching up would have put the second resume at 0.5.
  world.Run(10);  // t = 0.1 .. 1.0
  // 0.25 s waits land on the 0.3, 0.6 frames (no catch-up), then one more wait before "done".
  EXPECT_EQ(host.log, (std::vector<std::string>{"pulse@0", "pulse@0.3", "pulse@0.6", "done@0.9"}));
}

TEST_F(Routines, WaitZeroAndNextFrameResumeNextFrame) {
  world.Step();
  host.StartRoutine(host.Counter(0.0f));
  EXPECT_EQ(host.steps, 1);
  world.Step();
  EXPECT_EQ(host.steps, 2);
  world.Step();
  EXPECT_EQ(host.steps, 3);
}

TEST_F(Routines, ARoutineStartedBeforeTheFirstFrameResumesInIt) {
  host.StartRoutine(host.Counter(0.0f));
  EXPECT_EQ(host.steps, 1);
  world.Step();
  EXPECT_EQ(host.steps, 2);
}

TEST_F(Routines, StopRunsNothingAndRestartGoesOnWhereItStood) {
  world.Step();
  RoutineHandle h = host.StartRoutine(host.Pulses(5, 0.1f));
  world.Step();
  EXPECT_EQ(host.log.size(), 2u);
  host.StopRoutine(h);
  EXPECT_FALSE(host.IsRoutineRunning(h));
  world.Run(3);
  EXPECT_EQ(host.log.size(), 2u);
  host.StartRoutine(h);  // resumes inside the call, after the wait it stood in
  EXPECT_EQ(host.log.size(), 3u);
  EXPECT_TRUE(host.IsRoutineRunning(h));
  // Two pulses and "done" are left, three waits in all, so ten frames are plenty.
  world.Run(10);
  EXPECT_EQ(host.log.back().substr(0, 4), "done");
  size_t n = host.log.size();
  host.StartRoutine(h);  // finished: nothing more
  world.Step();
  EXPECT_EQ(host.log.size(), n);
}

TEST_F(Routines, NestedRoutineRunsInlineAndStopsWithItsOuter) {
  world.Step();
  RoutineHandle h = host.StartRoutine(host.Outer());
  EXPECT_EQ(host.log, (std::vector<std::string>{"outer-a@0", "inner-a@0"}));
  world.Step();
  EXPECT_EQ(host.log.back(), "inner-b@0.1");
  host.StopRoutine(h);
  world.Run(3);
  EXPECT_EQ(host.log.size(), 3u);
  // The three stopped frames moved the clock from 0.1 to 0.4, which is the stamp both new entries
  // get.
  host.StartRoutine(h);  // the inner goes on, and the outer after it, in the same step
  EXPECT_EQ(host.log, (std::vector<std::string>{"outer-a@0", "inner-a@0", "inner-b@0.1", "inner-c@0.4", "outer-b@0.4"}));
}

TEST_F(Routines, DeactivationStopsRunningRoutinesButDisablingDoesNot) {
  world.Step();
  RoutineHandle h = host.StartRoutine(host.PerFrame());
  host.SetEnabled(false);
  world.Step();
  EXPECT_EQ(host.steps, 2);
  host.SetEnabled(true);
  host.GetSceneObject().SetActive(false);
  EXPECT_FALSE(host.IsRoutineRunning(h));
  host.GetSceneObject().SetActive(true);
  world.Run(2);
  EXPECT_EQ(host.steps, 2);  // stopped, not paused
  // The handle stays usable after deactivation: the coroutine resumes inside this call, which
  // makes the third step.
  host.StartRoutine(h);
  EXPECT_EQ(host.steps, 3);
}

TEST_F(Routines, StartOnInactiveObjectRunsFirstStepThenWaitsForActivation) {
  host.GetSceneObject().SetActive(false);
  RoutineHandle h = host.StartRoutine(host.PerFrame());
  EXPECT_EQ(host.steps, 1);
  world.Run(3);
  EXPECT_EQ(host.steps, 1);
  // A routine waiting for activation counts as running, unlike one that deactivation stopped.
  EXPECT_TRUE(host.IsRoutineRunning(h));
  host.GetSceneObject().SetActive(true);
  world.Step();
  EXPECT_EQ(host.steps, 2);
}

TEST_F(Routines, DestroyingTheOwnerEndsItsRoutinesAndFreesTheirFrames) {
  // Comparing with a baseline keeps the test independent of blocks that are already in use.
  size_t before = RoutineFramePool::BlocksInUse();
  RoutineHandle h = host.StartRoutine(host.Outer());
  // Outer is suspended inside Inner here, so both coroutine frames have to be given back.
  EXPECT_GT(RoutineFramePool::BlocksInUse(), before);
  world.Destroy(host.GetSceneObject());
  world.Step();
  EXPECT_EQ(RoutineFramePool::BlocksInUse(), before);
  EXPECT_FALSE(world.Routines().IsAlive(h));
}

TEST_F(Routines, OwnerDestroyedFromInsideItsOwnRoutine) {
  struct SelfKill : Component {
    DP_COMPONENT(SelfKill)
    Routine Go() {
      co_await NextFrame{};
      // After this call the component is gone while its coroutine is still executing, so nothing
      // below may touch a member. The next co_await has to hand control back for good.
      GetWorld().DestroyImmediate(GetSceneObject());
      co_await NextFrame{};
      ADD_FAILURE() << "resumed after its owner was destroyed";
    }
  };
  auto& k = world.CreateObject("k").AddComponent<SelfKill>();
  k.StartRoutine(k.Go());
  world.Run(3);
  EXPECT_EQ(world.Find("k"), nullptr);
}

TEST_F(Routines, ExceptionEndsTheRoutineAndIsReported) {
  ScopedLogCapture log;
  world.Step();
  RoutineHandle h = host.StartRoutine(host.Throws());
  world.Step();
  EXPECT_FALSE(world.Routines().IsAlive(h));
  EXPECT_TRUE(log.Sink().Contains("exception in routine of Host on 'host': routine failed"));
}

TEST_F(Routines, TimeScaleSlowsWaits) {
  world.Step();
  Time::SetTimeScale(0.5f);
  host.StartRoutine(host.Pulses(2, 0.1f));
  world.Run(4);
  // 0.05 s of game time per frame: the 0.1 s wait takes two frames.
  EXPECT_EQ(host.log, (std::vector<std::string>{"pulse@0", "pulse@0.1", "done@0.2"}));
}

TEST_F(Routines, InvokeCallsARegisteredOperationByNameAfterTheDelay) {
  struct Target : Component {
    DP_COMPONENT(Target)
    int calls = 0;
    void Ping() { ++calls; }
  };
  // Invoke gets just a string, so the name must be bound to the member function first.
  TypeRegistry::Register<Target>().Operation("Ping", &Target::Ping);
  auto& t = world.CreateObject("t").AddComponent<Target>();
  world.Step();
  t.Invoke("Ping", 0.2f);
  world.Step();
  // The clock is at 0.1 s here, short of the 0.2 s delay; the next frame reaches it.
  EXPECT_EQ(t.calls, 0);
  world.Step();
  EXPECT_EQ(t.calls, 1);
  ScopedLogCapture log;
  t.Invoke("Nope", 0.0f);
  // The log is checked after a frame, so the test does not depend on whether the name is looked up
  // at once or when the delay ends.
  world.Step();
  EXPECT_TRUE(log.Sink().Contains("Invoke: Target has no operation 'Nope'"));
}

}  // namespace

namespace {

struct AppBase : Component {
  DP_COMPONENT(AppBase)
  int plays = 0;
  void StartPlay() { ++plays; }
  Routine CrCountdown() {
    ++plays;
    co_await NextFrame{};
    ++plays;
  }
};
// Declares no operations of its own, so a name found on it must come from AppBase.
struct ProductApp : AppBase {
  DP_COMPONENT(ProductApp)
};

TEST(TypeRegistry, OperationsAndRoutinesByNameAreInheritedByDerivedTypes) {
  TypeRegistry::Register<AppBase>().Operation("StartPlay", &AppBase::StartPlay).RoutineOp("CrCountdown", &AppBase::CrCountdown);
  TypeRegistry::Register<ProductApp>();
  World world;
  auto& app = world.CreateObject("app").AddComponent<ProductApp>();
  EXPECT_TRUE(TypeRegistry::Call(app, "StartPlay"));
  EXPECT_EQ(app.plays, 1);
  EXPECT_FALSE(TypeRegistry::Call(app, "Missing"));
  world.Step();
  RoutineHandle h = TypeRegistry::StartRoutine(app, "CrCountdown");
  EXPECT_TRUE(h);
  // StartPlay made the first play and the routine's first half the second; the half after
  // NextFrame adds the third.
  EXPECT_EQ(app.plays, 2);
  world.Step();
  EXPECT_EQ(app.plays, 3);
  auto made = TypeRegistry::Create("ProductApp");
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->TypeName(), "ProductApp");
  // An unregistered type name gives null, so callers have to check the result.
  EXPECT_EQ(TypeRegistry::Create("Nope"), nullptr);
}

}  // namespace
