// Event triggers at the moments of their own life, on keys and swipes and on movement; delayed calls
// that outlive the trigger; cancelling; the delayed runner; the minimal state machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../BlocksTest.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "util/CCoroutineWrapper.h"
#include "util/CDelayedRunner.h"
#include "util/CEventTriggerEvent.h"
#include "util/CEventTriggerInput.h"
#include "util/CEventTriggerTransform.h"
#include "util/CFSMContenxtBase.h"
#include "util/RegisterUtilTypes.h"

namespace {

using platform::SceneObject;

std::vector<std::string> g_calls;

// The target of authored calls: each operation notes its name and the game time.
class CCallRecorder final : public platform::Component {
  DP_COMPONENT(CCallRecorder)
 public:
  void Hit() { g_calls.push_back(GetSceneObject().GetName() + "@" + platform::NumberText(platform::Time::Now())); }
};

// Quarter-second frames: every counted time is exact in binary.
class Triggers : public WorldTest {
 protected:
  Triggers() : WorldTest(0.25) {
    RegisterUtilTypes();
    platform::TypeRegistry::Register<CCallRecorder>().Operation("Hit", &CCallRecorder::Hit);
    platform::Input::Reset();
    g_calls.clear();
    target = &world.CreateObject("Target");
    target->AddComponent<CCallRecorder>();
    Frames(1);  // the clock now reads 0.25 s
  }
  ~Triggers() override { platform::Input::Reset(); }

  // An inactive object carrying a trigger whose event calls Target.Hit; activate it to bring the
  // trigger to life.
  template <class T>
  T& Trigger(const std::string& name) {
    SceneObject& o = world.CreateObject(name);
    o.SetActive(false);
    T& t = o.AddComponent<T>();
    t.CallMethods.Authored().push_back({target, "CCallRecorder", "Hit"});
    return t;
  }
  // How a trigger waits for its delay: counting frame time, by a routine on itself, or on a carrier.
  enum class Wait { Counting, Bound, Unbound };
  CEventTriggerEvent& EventTrigger(const std::string& name, EEventFuntionType on, float delay, Wait wait) {
    auto& t = Trigger<CEventTriggerEvent>(name);
    t.ExecuteOn = on;
    t.Delay = delay;
    t.UseCoroutine = wait != Wait::Counting;
    t.UnboundCoroutine = wait == Wait::Unbound;
    return t;
  }
  int Carriers() const {
    int n = 0;
    world.ForEachObject([&](SceneObject& o) { n += o.GetComponent<CCoroutineWrapper>() != nullptr ? 1 : 0; });
    return n;
  }
  static std::vector<std::string> Calls() { return g_calls; }

  SceneObject* target = nullptr;
};

TEST_F(Triggers, EachMomentFiresOnceAndInTheOrderOfALife) {
  struct Moment {
    EEventFuntionType on;
    const char* name;
  };
  // One trigger per moment on one object; listed in the order of a life, whose one-shot moments
  // are the components' own, one component after another.
  const std::vector<Moment> moments = {
      {EEventFuntionType::Created, "created"},     {EEventFuntionType::Enabled, "enabled"},
      {EEventFuntionType::FirstFrame, "first"},    {EEventFuntionType::PhysicsStep, "physics"},
      {EEventFuntionType::Frame, "frame"},         {EEventFuntionType::LateFrame, "late"},
      {EEventFuntionType::Disabled, "disabled"},   {EEventFuntionType::Destroyed, "destroyed"},
  };
  SceneObject& life = world.CreateObject("Life");
  life.SetActive(false);
  std::vector<std::string> order;
  for (const Moment& m : moments) {
    auto& t = life.AddComponent<CEventTriggerEvent>();
    t.ExecuteOn = m.on;
    t.CallMethods.AddListener([&order, name = m.name] { order.push_back(name); });
  }
  life.SetActive(true);
  EXPECT_EQ(order, (std::vector<std::string>{"created", "enabled"}));
  Frames(3);
  EXPECT_EQ(order, (std::vector<std::string>{"created", "enabled", "first", "physics", "frame", "late"}))
      << "each per-frame moment fires on its first step, then switches itself off";
  // The one-shot triggers are switched off too, so only the disabling and destruction ones answer.
  life.SetActive(false);
  life.SetActive(true);
  world.DestroyImmediate(life);
  EXPECT_EQ(order, (std::vector<std::string>{"created", "enabled", "first", "physics", "frame", "late", "disabled",
                                             "disabled", "destroyed"}));
}

TEST_F(Triggers, ADelayWithoutARoutineIsCountedInFrameTime) {
  auto& t = EventTrigger("Delayed", EEventFuntionType::FirstFrame, 2.0f, Wait::Counting);
  t.GetSceneObject().SetActive(true);
  // Counting from the first frame, at 0.25 s: 2 s are counted by the frame at 2 s, called in the next.
  Frames(8);
  EXPECT_TRUE(Calls().empty());
  EXPECT_FLOAT_EQ(t.CountedDuration(), 2.0f);
  Frames(1);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Target@2.25"}));
  EXPECT_FALSE(t.IsEnabled());
  Frames(8);
  EXPECT_EQ(Calls().size(), 1u);
}

TEST_F(Triggers, ARoutineWaitsOnTheComponentOrOnACarrierThatOutlivesIt) {
  auto& bound = EventTrigger("Bound", EEventFuntionType::FirstFrame, 1.0f, Wait::Bound);
  auto& unbound = EventTrigger("Unbound", EEventFuntionType::FirstFrame, 1.0f, Wait::Unbound);
  bound.GetSceneObject().SetActive(true);
  unbound.GetSceneObject().SetActive(true);
  Frames(1);  // both start waiting at 0.25 s
  ASSERT_EQ(Carriers(), 1);
  ASSERT_TRUE(unbound.GetWrapper());
  // Both triggers go; only the carrier's wait goes on.
  world.DestroyImmediate(bound.GetSceneObject());
  world.DestroyImmediate(unbound.GetSceneObject());
  Frames(4);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Target@1.25"}));
  Frames(1);
  EXPECT_EQ(Carriers(), 0) << "a carrier goes once its call is made";
}

// A routine started by the disabling or the destruction would be stopped or freed with the
// component; those delayed calls wait on a carrier instead, with or without a routine.
TEST_F(Triggers, DelayedCallsAtTheEndOfALifeAreMadeAfterIt) {
  struct Case {
    EEventFuntionType on;
    bool use_coroutine;
  };
  for (Case c : {Case{EEventFuntionType::Disabled, true}, Case{EEventFuntionType::Disabled, false},
                 Case{EEventFuntionType::Destroyed, true}, Case{EEventFuntionType::Destroyed, false}}) {
    SCOPED_TRACE(std::string(EventFuntionTypeName(c.on)) + (c.use_coroutine ? " with a routine" : " without"));
    g_calls.clear();
    auto& t = EventTrigger("Ending", c.on, 0.5f, c.use_coroutine ? Wait::Bound : Wait::Counting);
    SceneObject& o = t.GetSceneObject();
    const platform::Ref<SceneObject> alive = &o;
    o.SetActive(true);
    Frames(1);
    const float ended_at = platform::Time::Now();
    if (c.on == EEventFuntionType::Disabled) {
      o.SetActive(false);
    } else {
      world.DestroyImmediate(o);
    }
    EXPECT_TRUE(Calls().empty());
    Frames(2);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Target@" + platform::NumberText(ended_at + 0.5f)}));
    Frames(2);
    EXPECT_EQ(Calls().size(), 1u);
    if (SceneObject* left = alive.Get()) world.DestroyImmediate(*left);
  }
}

TEST_F(Triggers, CancellingStopsEveryWayOfWaitingAndNeverFiresTheDisablingEvent) {
  // The disabling that cancelling causes is no disabling moment.
  auto& on_disable = Trigger<CEventTriggerEvent>("OnDisable");
  on_disable.ExecuteOn = EEventFuntionType::Disabled;
  on_disable.GetSceneObject().SetActive(true);
  on_disable.CancelEvents();
  EXPECT_FALSE(on_disable.IsEnabled());
  on_disable.GetSceneObject().SetActive(false);

  auto& counting = EventTrigger("Counting", EEventFuntionType::FirstFrame, 0.5f, Wait::Counting);
  auto& bound = EventTrigger("Bound", EEventFuntionType::FirstFrame, 0.5f, Wait::Bound);
  auto& unbound = EventTrigger("Unbound", EEventFuntionType::FirstFrame, 0.5f, Wait::Unbound);
  for (CEventTriggerEvent* t : {&counting, &bound, &unbound}) t->GetSceneObject().SetActive(true);
  Frames(1);
  ASSERT_EQ(Carriers(), 1);
  for (CEventTriggerEvent* t : {&counting, &bound, &unbound}) t->CancelEvents();
  Frames(6);
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(Carriers(), 0);
}

TEST_F(Triggers, APerFrameRoutineStartsAWaitAtEveryStepAndUnboundOnlyTheNewestSurvives) {
  auto& bound = EventTrigger("Bound", EEventFuntionType::Frame, 0.5f, Wait::Bound);
  auto& unbound = EventTrigger("Unbound", EEventFuntionType::Frame, 0.5f, Wait::Unbound);
  bound.GetSceneObject().SetActive(true);
  unbound.GetSceneObject().SetActive(true);
  Frames(4);  // waits started at 0.25, 0.5, 0.75 and 1 s; the bound ones end at 0.75 and 1 s
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Target@0.75", "Target@1"}));
  EXPECT_EQ(Carriers(), 1);
}

TEST_F(Triggers, KeysAndSwipesFireOnce) {
  auto& key = Trigger<CEventTriggerInput>("Key");
  key.ExecuteWhen = platform::Key::Space;
  auto& swipe = Trigger<CEventTriggerInput>("Swipe");
  swipe.ExecuteOnSwipeLength = 100.0f;
  auto& routine = Trigger<CEventTriggerInput>("Routine");
  routine.ExecuteOnSwipeLength = 100.0f;
  routine.UseCoroutine = true;
  for (CEventTriggerInput* t : {&key, &swipe, &routine}) t->GetSceneObject().SetActive(true);
  Frames(1);

  // 80 pixels, let go, then a new swipe from elsewhere: its 80 pixels are its own, not 160.
  platform::Input::QueuePress({100, 100});
  Frames(1);
  platform::Input::QueueMove({100, 180});
  Frames(1);
  platform::Input::QueueRelease();
  platform::Input::QueuePress({100, 300});
  Frames(1);
  platform::Input::QueueMove({100, 220});
  Frames(1);
  EXPECT_TRUE(Calls().empty());
  platform::Input::QueueMove({100, 200});  // 100 pixels from the press
  Frames(1);
  // The per-frame step runs before the routines.
  const std::string now = "@" + platform::NumberText(platform::Time::Now());
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Target" + now, "Target" + now}));
  EXPECT_TRUE(swipe.Triggered());

  platform::Input::QueueKeyDown(platform::Key::Space);
  Frames(1);
  platform::Input::QueueKeyUp(platform::Key::Space);
  Frames(1);
  platform::Input::QueueKeyDown(platform::Key::Space);
  platform::Input::QueueRelease();
  platform::Input::QueuePress({0, 0});
  platform::Input::QueueMove({0, 500});
  Frames(2);
  EXPECT_EQ(Calls().size(), 3u) << "each fires once";
}

TEST_F(Triggers, MovementPastAThresholdFromTheStartPose) {
  struct Case {
    const char* name;
    float distance, angle;
    Vec3 move;
    float turn_deg;
    bool fires;
  };
  const std::vector<Case> cases = {
      {"both off", -1, -1, {50, 0, 0}, 90, false},
      {"short of the distance", 2, -1, {0, 0, 1.9f}, 0, false},
      {"at the distance", 2, -1, {0, 0, 2}, 0, true},
      {"turned past the angle", -1, 30, {0, 0, 0}, 31, true},
      {"turned short of it", -1, 30, {0, 0, 0}, 29, false},
  };
  for (const Case& c : cases) {
    for (bool use_coroutine : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (use_coroutine ? " (routine)" : ""));
      g_calls.clear();
      SceneObject& watched = world.CreateObject("Watched");
      watched.GetTransform().SetPosition({1, 0, 1});
      auto& t = Trigger<CEventTriggerTransform>("Mover");
      t.ObjectTransform = &watched;
      t.DistanceThreshold = c.distance;
      t.AngleThreshold = c.angle;
      t.UseCoroutine = use_coroutine;
      t.GetSceneObject().SetActive(true);
      // Moved before the first frame: the start pose is taken there, so this is not counted.
      watched.GetTransform().SetPosition({1, 0, 3});
      Frames(1);
      EXPECT_TRUE(t.Initialized());
      EXPECT_EQ(t.GetStartPosition(), Vec3(1, 0, 3));
      watched.GetTransform().SetPosition(Vec3(1, 0, 3) + c.move);
      watched.GetTransform().SetEulerAngles({0, c.turn_deg, 0});
      Frames(3);
      EXPECT_EQ(Calls().size(), c.fires ? 1u : 0u);
      world.DestroyImmediate(t.GetSceneObject());
      world.DestroyImmediate(watched);
    }
  }
}

TEST_F(Triggers, AStartPoseTakenAtTheDisablingIsWarnedAbout) {
  platform::ScopedLogCapture capture;
  auto& t = Trigger<CEventTriggerTransform>("Mover");
  t.ExecuteOn = EEventFuntionType::Disabled;
  t.DistanceThreshold = 1.0f;
  t.GetSceneObject().SetActive(true);
  Frames(1);
  EXPECT_FALSE(t.Initialized());
  t.GetSceneObject().SetActive(false);
  EXPECT_TRUE(t.Initialized());
  bool warned = false;
  for (const auto& line : capture.Sink().Lines())
    warned = warned || (line.level == platform::LogLevel::Warning && line.message == "Gere Disabled");
  EXPECT_TRUE(warned);
}

TEST_F(Triggers, TheDelayedRunnerCallsOnceAfterTheLastRun) {
  auto& runner = world.CreateObject("Runner").AddComponent<CDelayedRunner>();
  runner.DelatTimeSec = 0.5f;
  std::vector<float> at;
  runner.RunCallback = [&at] { at.push_back(platform::Time::Now()); };
  Frames(2);
  EXPECT_TRUE(at.empty()) << "nothing runs before Run()";
  runner.Run();  // at 0.5 s
  Frames(1);
  runner.Run();  // at 0.75 s: starts the wait over
  EXPECT_TRUE(runner.IsWaiting());
  Frames(4);
  EXPECT_EQ(at, (std::vector<float>{1.25f}));
  EXPECT_FALSE(runner.IsWaiting());
}

class RecordingState final : public CFSMStateBase {
 public:
  RecordingState(const std::string& name, CFSMContenxtBase* context, std::vector<std::string>& log)
      : CFSMStateBase(name, context), log_(log) {}
  void OnEnter() override { log_.push_back(Name + ".OnEnter"); }
  void OnExit() override { log_.push_back(Name + ".OnExit"); }
  void OnUpdate() override { log_.push_back(Name + ".OnUpdate"); }
  void OnForcedExit(CFSMStateBase* exit_state) override { log_.push_back(Name + ".OnForcedExit(" + exit_state->GetName() + ")"); }
  int GetSubstateNumber() override { return static_cast<int>(Name.size()); }

 private:
  std::vector<std::string>& log_;
};

class RecordingContext final : public CFSMContenxtBase {
 public:
  explicit RecordingContext(std::vector<std::string>& log) : log_(log) {}
  void OnUpdate() override { log_.push_back("context"); }

 private:
  std::vector<std::string>& log_;
};

TEST(StateMachine, EntersOnceUpdatesEachTimeAndExitsBeforeTheNextEnters) {
  std::vector<std::string> log;
  RecordingContext fsm(log);
  RecordingState a("A", &fsm, log), bb("BB", &fsm, log);
  fsm.Update();
  EXPECT_EQ(log, (std::vector<std::string>{"context"}));
  EXPECT_EQ(fsm.GetSubstateNumber(), -1);
  log.clear();

  fsm.SetState(&a);
  fsm.Update();
  fsm.Update();
  EXPECT_EQ(log, (std::vector<std::string>{"A.OnEnter", "A.OnUpdate", "context", "A.OnUpdate", "context"}));
  log.clear();

  fsm.SetState(&bb);
  fsm.Update();
  EXPECT_EQ(log, (std::vector<std::string>{"A.OnExit", "BB.OnEnter", "BB.OnUpdate", "context"}));
  EXPECT_EQ(fsm.GetCurrentState(), &bb);
  EXPECT_EQ(fsm.GetSubstateNumber(), 2);
  EXPECT_EQ(fsm.PrevState, nullptr);
  log.clear();

  fsm.SetForcedState(&a);
  EXPECT_TRUE(fsm.IsFocedExit);
  fsm.Update();
  EXPECT_EQ(log, (std::vector<std::string>{"BB.OnForcedExit(A)", "BB.OnExit", "A.OnEnter", "A.OnUpdate", "context"}));
}

}  // namespace
