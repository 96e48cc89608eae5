// The game manager's level states, pointer states and swipe classification, its hint routines and
// reward services, on a world with one game manager and a recording processor.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "app/CPointSystems.h"
#include "tests/app/AppTestWorld.h"

namespace apptest {
namespace {

// Runs a game manager frame by frame, mostly against a processor that counts its calls, and checks
// level states, pointer and swipe handling, fog, hints and scoring. A level goes from Init to Run
// and then through Ending to Ended, and the tests compare how often the processor's hooks were
// called on the way. A small subclass records the angles that the swipe callbacks receive. The
// clock steps by 1/16 s, which is exact in binary, so limits such as 0.5 s can be tested by
// counting frames. The last tests use the sample processor and the product's own game manager.
class RecordingGameManager : public CGameManagerBase {
  DP_COMPONENT(RecordingGameManager)
  std::vector<float> swipes, ups, downs;
  void OnSwipe(float a) override { swipes.push_back(a); }
  void OnSwipeUp(float a) override { ups.push_back(a); }
  void OnSwipeDown(float a) override { downs.push_back(a); }
};

// Each test gets a fresh world, but the state behind CSOA is not part of it. It is reset on both
// sides of a test, or one test's leftovers could reach the next.
class GameManagerTest : public ::testing::Test {
 protected:
  GameManagerTest() : world(std::make_unique<platform::FixedClock>(kFrame)) {
    CSOA::Reset();
    platform::SceneObject& bus = world.CreateObject("Bus");
    bus.AddComponent<CSubjectCreator>();
    platform::SceneObject& o = world.CreateObject("GameManager");
    platform::SceneObject& cam = world.CreateObject("Camera", &o);
    // An easily recognised position: StartLevel takes the place for the win particles from this
    // camera, and the start test expects 1, 2, 3 back.
    cam.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    cam.AddComponent<platform::Camera>();
    processor = &o.AddComponent<TestProcessor>();
    gm = &o.AddComponent<RecordingGameManager>();
    gm->LevelProcessor = processor;
  }
  ~GameManagerTest() override { CSOA::Reset(); }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }

  // Starts a level and runs the frame that puts the manager into Run.
  void StartRunning() {
    // StartLevel leaves the manager in Init and one frame takes it to Run. The processor's run
    // hook is first called in the frame after that.
    gm->StartLevel();
    world.Step();
    ASSERT_EQ(gm->GameManagerState, EGameManagerState::Run);
  }

  // Declared before the world, so it is built first and destroyed last, and log lines written
  // while the world is set up or torn down are captured too.
  platform::ScopedLogCapture log;
  platform::World world;
  TestProcessor* processor = nullptr;
  RecordingGameManager* gm = nullptr;
};

TEST_F(GameManagerTest, StartResetsTheFiguresAndTellsTheProcessorBeforeRunning) {
  // Figures as an earlier level might leave them. StartLevel has to clear them in the call itself,
  // since they are checked before any frame runs.
  gm->CoinCollected = 9;
  gm->ProgressPercent = 50.0f;
  gm->SetEndGameState(EEndGameState::Fail);
  gm->StartLevel();
  EXPECT_EQ(processor->starts, 1);
  EXPECT_EQ(gm->GetCoinCollected(), 0);
  EXPECT_EQ(gm->GetProgressPercent(), 0.0f);
  EXPECT_EQ(gm->GetEndGameState(), EEndGameState::YetUndetermined);
  EXPECT_EQ(gm->GetWinParticlesPosition(), Vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(gm->GameManagerState, EGameManagerState::Init);
  world.Step();
  EXPECT_EQ(gm->GameManagerState, EGameManagerState::Run);
  EXPECT_TRUE(gm->GetIsGameRunning());
  EXPECT_EQ(processor->runs, 0);  // Init only moves on; the running starts next frame
  world.Step();
  EXPECT_EQ(processor->runs, 1);
}

TEST_F(GameManagerTest, TheEndingIntervalIsStrictlyExceededBeforeTheProcessorEnds) {
  StartRunning();
  gm->GameEndingIntervalSec = 0.5f;
  gm->EndLevelRequest();
  world.Step();
  EXPECT_EQ(gm->GameManagerState, EGameManagerState::Ending);
  EXPECT_EQ(processor->ending_started, 1);
  // Taken after the frame that entered Ending, the moment from which the interval counts.
  const float started = platform::Time::Now();
  int frames = 0;
  while (processor->ends == 0 && frames < 100) {
    world.Step();
    ++frames;
  }
  // 8 frames of 1/16 s make exactly 0.5 s, which is not enough: the ninth ends it.
  EXPECT_EQ(frames, 9);
  EXPECT_GT(platform::Time::Now() - started, 0.5f);
  EXPECT_EQ(gm->GameManagerState, EGameManagerState::Ended);
  // A further frame in Ended must not repeat the processor's end.
  world.Step(/*another*/);
  EXPECT_EQ(processor->ends, 1);
}

TEST_F(GameManagerTest, AnImmediateEndWhileEndingRunsTheProcessorsEndOnce) {
  StartRunning();
  gm->EndLevelRequest();
  // After two frames the interval is still running, so the immediate end comes while the timed one
  // is pending.
  Steps(2);
  ASSERT_EQ(gm->GameManagerState, EGameManagerState::Ending);
  gm->ImmadiateEndLevel();
  EXPECT_EQ(processor->ends, 1);
  EXPECT_EQ(gm->GameManagerState, EGameManagerState::Ended);
  // 30 frames are 1.875 s, time enough to show that the interval, once cut short, does not end the
  // processor a second time.
  for (int i = 0; i < 30; ++i) world.Step();
  EXPECT_EQ(processor->ends, 1);
}

TEST_F(GameManagerTest, ResultTextsAndAnUnknownStateIsReported) {
  EXPECT_EQ(gm->GetGameResultText(), "");
  gm->SetEndGameState(EEndGameState::Win);
  EXPECT_EQ(gm->GetGameResultText(), "Perfect!\nYou Win");
  gm->SetEndGameState(EEndGameState::Fail);
  EXPECT_EQ(gm->GetGameResultText(), "Failed");
  // The result alone decides this; no level was started in this test.
  EXPECT_TRUE(gm->GetIsGameEnded());

  // A value that no state handles is reported on the diagnostics channel with its number, and
  // world.Step() still returns normally.
  gm->GameManagerState = static_cast<EGameManagerState>(9);
  world.Step();
  bool reported = false;
  for (const std::string& m : log.Sink().Messages(platform::LogChannel::Diagnostics))
    reported |= m.find("game manager state 9 is not implemented") != std::string::npos;
  EXPECT_TRUE(reported);
}

// The frame that sees the press calls both the start hook and the hold hook, and each further held
// frame adds one hold call. The release frame calls the release hook and no hold hook; the state
// is Up for that one frame and Idle in the next.
TEST_F(GameManagerTest, ThePointerHooksFollowPressHoldAndRelease) {
  StartRunning();
  platform::Input::QueuePress({100.0f, 100.0f});
  world.Step();
  EXPECT_EQ(processor->down_starts, 1);
  EXPECT_EQ(processor->downs, 1);
  world.Step();
  EXPECT_EQ(processor->downs, 2);
  platform::Input::QueueRelease();
  world.Step();
  EXPECT_EQ(processor->ups, 1);
  EXPECT_EQ(gm->MouseState, EMouseState::Up);
  world.Step();
  EXPECT_EQ(gm->MouseState, EMouseState::Idle);

  // A press and a release in one frame: the press is seen, the release is not.
  platform::Input::QueuePress({100.0f, 100.0f});
  platform::Input::QueueRelease();
  world.Step();
  EXPECT_EQ(processor->down_starts, 2);
  Steps(3);
  EXPECT_EQ(processor->ups, 1);
  EXPECT_EQ(gm->MouseState, EMouseState::Down);
  // Two holds from the first press, one in the frame of the second press and three in the frames
  // after it, since the unseen release leaves the pointer held.
  EXPECT_EQ(processor->downs, 2 + 1 + 3);
}

// No level was started, so the press reaches neither the pointer hook nor the run hook of the
// processor.
TEST_F(GameManagerTest, InputIsReadOnlyWhileRunning) {
  platform::Input::QueuePress({100.0f, 100.0f});
  world.Step();
  EXPECT_EQ(processor->down_starts, 0);
  EXPECT_EQ(processor->runs, 0);
}

// One release and what must follow from it. dx and dy lead from press to release, with positive y
// pointing up. ups and downs hold the angles expected in the two callbacks, and an empty list
// means that the callback must not be called.
struct SwipeCase {
  float dx, dy;
  int frames;  // from press to release, 1/16 s each
  std::vector<float> ups, downs;
  const char* log;  // nullptr: no classification line
  bool swipe;
};

// OnSwipe depends on the time alone, so a short or badly angled swipe still reaches it; OnSwipeUp
// and OnSwipeDown also need distance and a fitting angle. The move 30, 20 is about 36.1 long and
// too small, while 60, 10 with about 60.8 is enough. The move 60, -30 has a bearing of about
// 116.6, more than 15 degrees past right, and calls neither of the two.
TEST_F(GameManagerTest, ReleasesAreClassifiedAsSwipesByTimeDistanceAndBearing) {
  // A swipe leaning forward keeps its bearing even near the side: 60, 10 is passed as 80.54,
  // although that is within 15 degrees of right. One leaning back is snapped to the side: 60, -12
  // has bearing 101.31 and is passed as 90, and -60, -10 has 260.54 and is passed as -90, not as
  // 270.
  const std::vector<SwipeCase> cases = {
      {0, 80, 3, {0.0f}, {}, "SWIPE UP", true},
      {0, -80, 3, {}, {180.0f}, "SWIPE DOWN", true},
      {60, 10, 3, {80.53768f}, {}, nullptr, true},       // sideways, leaning forward: as is
      {-60, -10, 3, {-90.0f}, {}, nullptr, true},        // 260.54: within 15 degrees of left
      {-60, 40, 3, {303.69006f}, {}, nullptr, true},     // its own bearing
      {60, -12, 3, {90.0f}, {}, nullptr, true},          // 101.31: within 15 degrees of right
      {30, 20, 3, {}, {}, "Very Small Swipe", true},
      {60, -30, 3, {}, {}, "Try check forward swipe but angle limit is exceed threshold", true},
      {0, 80, 4, {0.0f}, {}, "SWIPE UP", true},          // 0.25 s is still a swipe
      {0, 80, 5, {}, {}, "No Swipe: elp_time: 0.3125", false},
  };
  StartRunning();
  for (const SwipeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy << " frames " << c.frames);
    // The recorded angles and the log are emptied for each case, while the processor's counter
    // runs on and is compared with its value before the case.
    gm->swipes.clear();
    gm->ups.clear();
    gm->downs.clear();
    log.Sink().Clear();
    const int ups_before = processor->ups;
    platform::Input::QueuePress({400.0f, 400.0f});
    // The press is seen in the first of these frames and the release in the frame after the last,
    // so the swipe takes frames / 16 seconds: 4 give 0.25 s and 5 give 0.3125 s.
    Steps(c.frames);
    platform::Input::QueueRelease(glm::vec2(400.0f + c.dx, 400.0f + c.dy));
    Steps(2);  // the release, then the Up frame back to Idle

    EXPECT_EQ(processor->ups, ups_before + 1);  // the processor hears every release
    ASSERT_EQ(gm->ups.size(), c.ups.size());
    for (size_t i = 0; i < c.ups.size(); ++i) EXPECT_NEAR(gm->ups[i], c.ups[i], 1e-3);
    ASSERT_EQ(gm->downs.size(), c.downs.size());
    for (size_t i = 0; i < c.downs.size(); ++i) EXPECT_NEAR(gm->downs[i], c.downs[i], 1e-3);
    EXPECT_EQ(gm->swipes.size(), c.swipe ? 1u : 0u);
    const auto lines = log.Sink().Messages();
    if (c.swipe) {
      ASSERT_FALSE(lines.empty());
      // rfind from position 0 works as a prefix test: the line with the angle has to be the first
      // one logged for the case.
      EXPECT_EQ(lines[0].rfind("Swipe Ang: ", 0), 0u) << lines[0];
    }
    if (c.log) {
      EXPECT_TRUE(log.Sink().Contains(c.log)) << c.log;
    }
  }
}

TEST_F(GameManagerTest, TheBearingRunsClockwiseFromStraightUp) {
  // The arguments are x, then y. Left comes out as 270 here; the -90 seen for a released swipe
  // arises later, when the swipe is classified.
  EXPECT_NEAR(CGameManagerBase::SwipeBearing(0, 1), 0.0f, 1e-4);
  EXPECT_NEAR(CGameManagerBase::SwipeBearing(1, 0), 90.0f, 1e-4);
  EXPECT_NEAR(CGameManagerBase::SwipeBearing(0, -1), 180.0f, 1e-4);
  EXPECT_NEAR(CGameManagerBase::SwipeBearing(-1, 0), 270.0f, 1e-4);
  // In double precision the float nearest 0.001 lies just above it.
  EXPECT_TRUE(CGameManagerBase::IsSwipeTime(0.001f));
  EXPECT_FALSE(CGameManagerBase::IsSwipeTime(0.0009f));
  EXPECT_FALSE(CGameManagerBase::IsSwipeTime(0.0f));
  // 0.25 is exact in binary, so the inclusive upper limit can be tested with the value itself.
  EXPECT_TRUE(CGameManagerBase::IsSwipeTime(0.25f));
  EXPECT_FALSE(CGameManagerBase::IsSwipeTime(0.2501f));
}

TEST_F(GameManagerTest, TheLevelsFogIsAppliedInRunningFramesWithoutItsDensity) {
  // The render settings are global and not part of the world, so the test resets them before and
  // after itself.
  platform::RenderSettings::Reset();
  const float density = platform::RenderSettings::Fog().density;
  gm->FogSettings.FogColor = {1.0f, 0.0f, 0.0f, 1.0f};
  gm->FogSettings.FogEndDistance = 80.0f;
  gm->FogSettings.mFogMode = EFogMode::ExponentialSquared;
  // The level's density must not get through: the value read before the start has to be unchanged
  // at the end.
  gm->FogSettings.FogDensity = 7.0f;
  world.Step();
  EXPECT_FALSE(platform::RenderSettings::Fog().enabled);  // not running yet
  StartRunning();
  // StartRunning stops after the Init frame, so this is the first running frame, in which the
  // level's fog is due.
  world.Step();
  const platform::FogSettings& fog = platform::RenderSettings::Fog();
  EXPECT_TRUE(fog.enabled);
  EXPECT_EQ(fog.color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(fog.end, 80.0f);
  EXPECT_EQ(fog.mode, platform::FogMode::ExponentialSquared);
  EXPECT_EQ(fog.density, density);
  platform::RenderSettings::Reset();
}

TEST_F(GameManagerTest, RewardsRaiseTheLevelCountAtOnceAndBonusesDoNot) {
  // No frame is stepped in this test, so the count has to rise inside the call itself: to 10 here,
  // then to 10 + 5.
  gm->CollectReward({0, 0, 0}, 10, {0, 0, 0}, true);
  EXPECT_EQ(gm->GetCoinCollected(), 10);
  gm->CollectRewardVeryImportant({0, 0, 0}, 5, {0, 0, 0});
  EXPECT_EQ(gm->GetCoinCollected(), 15);
}

TEST_F(GameManagerTest, ShakePresetsWithoutAShakerDoNothing) {
  EXPECT_NO_THROW(gm->ShakeCameraStrong());
  EXPECT_NO_THROW(gm->ShakeCameraWeak());
  EXPECT_NO_THROW(gm->ShakeSmall());
}

TEST(PointSystems, DistanceToPointsSnapsToMultiplesOfTheMinimum) {
  struct Case {
    int min, max;
    float max_dist, dist;
    int expected;
  };
  // The results fit a linear blend from min to max that is rounded and then lowered to a multiple
  // of min. With 5, 100 and distance 3 of 100 the blend is 7.85, rounds to 8 and drops to 5; at
  // distance 50 it is 52.5 and ends at 50. Distances outside the range count as its ends. A min of
  // 0 gives 0, a max_dist of 0 gives the maximum for distance 10 and the minimum for distance 0,
  // and a distance that is not a number gives the minimum.
  const Case cases[] = {
      {5, 100, 100, 0, 5},     {5, 100, 100, 50, 50},  {5, 100, 100, 100, 100}, {5, 100, 100, 250, 100},
      {5, 100, 100, 3, 5},     {5, 100, 100, -10, 5},  {0, 100, 100, 50, 0},    {0, 0, 0, 0, 0},
      {5, 100, 0, 10, 100},    {5, 100, 0, 0, 5},      {5, 100, 100, std::nanf(""), 5},
      {7, 3, 10, 10, 7},  // the blend down to 3 rounds to 3, snaps to 0: the minimum stands
  };
  platform::World world;
  auto& ps = world.CreateObject("Points").AddComponent<CPointSystems>();
  for (const Case& c : cases) {
    ps.MinPoint = c.min;
    ps.MaxPoint = c.max;
    ps.MaxDist = c.max_dist;
    EXPECT_EQ(ps.CalculatePoint(c.dist), c.expected) << c.min << " " << c.max << " " << c.max_dist << " " << c.dist;
  }
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// Adds a canvas with the indicator objects to the game manager's world, so that tests can watch
// the hints being shown and hidden.
class HintTest : public GameManagerTest {
 protected:
  HintTest() {
    platform::SceneObject& canvas = world.CreateObject("Canvas");
    drag = &world.CreateObject("HorizontalDrag", &canvas);
    swipe = &world.CreateObject("HorizontalSwipe", &canvas);
    hand = &world.CreateObject("TapAndDrag", &canvas);
    // Attached after its fields are filled, because the interface hides the tap and drag hand at
    // creation and needs the object assigned by then. The other two indicators are hidden by hand
    // below.
    auto ui = std::make_unique<CGameplayUIBase>();
    ui->HorizontalDragIndicator = drag;
    ui->HorizontalSwipeIndicator = swipe;
    ui->TapAndDragIndicator = hand;
    canvas.AttachComponent(std::move(ui));
    drag->SetActive(false);
    swipe->SetActive(false);
  }
  // Frames run until `o` is hidden (at most `limit`).
  int FramesUntilHidden(platform::SceneObject* o, int limit = 400) {
    // Gives 0 for an object that is already hidden and the limit for one that stays visible, so a
    // stuck hint fails the comparison and does not hang the test.
    int n = 0;
    while (o->ActiveSelf() && n < limit) {
      world.Step();
      ++n;
    }
    return n;
  }
  platform::SceneObject* drag = nullptr;
  platform::SceneObject* swipe = nullptr;
  platform::SceneObject* hand = nullptr;
};

TEST_F(HintTest, TheTapAndDragHandHidesAtTheFirstHeldPointerOrAfterItsTime) {
  EXPECT_FALSE(hand->ActiveSelf());  // the interface hides it on creation
  world.Step();
  gm->StartTapAndDragIndicator(10.0f, true);
  EXPECT_TRUE(hand->ActiveSelf());
  Steps(3);
  EXPECT_TRUE(hand->ActiveSelf());
  platform::Input::QueuePress({10.0f, 10.0f});
  world.Step();
  EXPECT_FALSE(hand->ActiveSelf());
  // Released before the second run, since a pointer still held would hide the hand early and its
  // full time could not be measured.
  platform::Input::QueueRelease();
  world.Step();

  gm->StartTapAndDragIndicator(10.0f, true);
  EXPECT_EQ(FramesUntilHidden(hand), 160);  // 10 s of 1/16 s frames
}

TEST_F(HintTest, TheHorizontalDragHintChecksEveryHalfSecond) {
  world.Step();
  platform::Input::QueuePress({10.0f, 10.0f});
  world.Step();
  // The pointer is already held, so the hint goes at its first check after 0.5 s, long before its
  // 3 s are over.
  gm->StartHorizontalDragIndicator(3.0f, true);
  EXPECT_TRUE(drag->ActiveSelf());
  EXPECT_EQ(FramesUntilHidden(drag), 8);  // the first check is after the first wait
  platform::Input::QueueRelease();
  world.Step();

  gm->StartHorizontalDragIndicator(1.2f, false);
  EXPECT_EQ(FramesUntilHidden(drag), 24);  // checks at 0.5 and 1.0 s keep it; 1.5 s hides it
}

TEST_F(HintTest, TheSwipeHintEndsAtOnceAfterAFastSwipeAndAZeroDurationHintFlashes) {
  world.Step();
  // The times are written directly, with no swipe played: 0.1 s lies inside the accepted range of
  // 0.001 to 0.25 s and so counts as a fast swipe.
  gm->TouchStart.Time = 1.0f;
  gm->TouchEnd.Time = 1.1f;
  gm->StartHorizontalSwipeIndicator(5.0f, true);
  EXPECT_TRUE(swipe->ActiveSelf());
  EXPECT_EQ(FramesUntilHidden(swipe), 1);

  gm->StartHorizontalSwipeIndicator(0.0f, true);
  // No frame is stepped here; the hint is hidden again by the time the call returns.
  EXPECT_FALSE(swipe->ActiveSelf());
}

TEST_F(HintTest, AnUnassignedIndicatorIsReportedWhenShownAndSilentWhenHidden) {
  CGameplayUIBase& ui = *CGameplayUIBase::Instance;
  ui.TapAndDragIndicator = nullptr;
  log.Sink().Clear();
  ui.HideTapAndDragIndicator();
  EXPECT_TRUE(log.Sink().Lines().empty());
  gm->StartTapAndDragIndicator(0.5f, false);
  EXPECT_TRUE(log.Sink().Contains("TapAndDragIndicator is not assigned!"));
  // 20 frames are 1.25 s, well past the duration of 0.5 s, so the routine also reaches its end
  // with the field still null.
  Steps(20);  // the routine runs out on its own
}

}  // namespace
}  // namespace apptest

#include "app/CProductSpecificLevelProcessor.h"
#include "platform/core/Random.h"
#include "platform/physics/RigidBody.h"

namespace apptest {
namespace {

TEST(SampleLevelProcessor, ThrowsACubeTowardsThePointerAndDecidesAfterTenSeconds) {
  // Reset at the start as well as at the end, because a failed ASSERT leaves the test before the
  // last line is reached.
  CSOA::Reset();
  platform::World world(std::make_unique<platform::FixedClock>(kFrame));
  world.CreateObject("Bus").AddComponent<CSubjectCreator>();
  platform::SceneObject& o = world.CreateObject("GameManager");
  platform::SceneObject& cam = world.CreateObject("Main Camera", &o);
  cam.SetTag("MainCamera");
  cam.AddComponent<platform::Camera>();
  auto& sample = o.AddComponent<CProductSpecificLevelProcessor>();
  auto& gm = o.AddComponent<CProductSpecificGameManager>();
  gm.LevelProcessor = &sample;
  // Fixes the random sequence so that the run can be repeated. The checks do not depend on the
  // seed's exact outcome: they accept a speed from 10 to 50 and any decided result.
  platform::Random::Seed(7);
  gm.StartLevel();
  world.Step();

  platform::Input::QueuePress({540.0f, 960.0f});  // the middle of the screen: straight ahead
  world.Step();
  platform::SceneObject* cube = world.Find("Cube");
  ASSERT_TRUE(cube);
  // Read in the frame of the throw, before the cube has moved. Even at the lowest speed of 10, one
  // frame would carry it 0.625 further.
  EXPECT_NEAR(glm::distance(cube->GetTransform().Position(), glm::vec3(0.0f, 0.0f, 3.0f)), 0.0f, 1e-4);
  const glm::vec3 v = cube->GetComponent<platform::RigidBody>()->Velocity();
  EXPECT_GE(glm::length(v), 10.0f - 1e-3f);
  EXPECT_LE(glm::length(v), 50.0f + 1e-3f);
  EXPECT_NEAR(glm::normalize(v).z, 1.0f, 1e-3);

  int frames = 0;
  // The cap of 400 frames is 25 s, enough for the decision at 10 s and an end to the loop if none
  // comes.
  while (gm.GetEndGameState() == EEndGameState::YetUndetermined && frames < 400) {
    world.Step();
    ++frames;
  }
  EXPECT_GT(platform::Time::Now(), 10.0f);
  // At 1/16 s a frame this allows at most 0.1875 s of delay after the 10 s mark.
  EXPECT_LE(platform::Time::Now(), 10.0f + 3 * kFrame);
  EXPECT_NE(gm.GetEndGameState(), EEndGameState::YetUndetermined);
  CSOA::Reset();
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

TEST(ProductSpecificGameManager, TheJoysticksGraphicsFollowTheSwitchInEveryRunningFrame) {
  CSOA::Reset();
  platform::World world(std::make_unique<platform::FixedClock>(kFrame));
  world.CreateObject("Bus").AddComponent<CSubjectCreator>();
  platform::SceneObject& o = world.CreateObject("GameManager");
  world.CreateObject("Camera", &o).AddComponent<platform::Camera>();
  auto& stick = world.CreateObject("Joystick").AddComponent<platform::ui::Joystick>();
  auto& gm = o.AddComponent<CProductSpecificGameManager>();
  // Creating the component is enough to register it as the static instance; the test makes no call
  // for it.
  EXPECT_EQ(CProductSpecificGameManager::ProductSpecificGameManagerInstance.Get(), &gm);
  gm.Joystick = &stick;
  gm.ShowJoystickGraphics = false;
  gm.StartLevel();
  // StartLevel applies the switch in the call itself, before any frame runs.
  EXPECT_FALSE(stick.ShowGraphics());
  // This is the Init frame. The graphics are turned on after it, so that the next step is a
  // running frame.
  world.Step();
  stick.SetShowGraphics(true);  // something else shows it...
  world.Step();
  EXPECT_FALSE(stick.ShowGraphics());  // ...and the next running frame hides it again
  // The field can be cleared in the middle of a level, and running frames have to go on without a
  // joystick.
  gm.Joystick = nullptr;
  EXPECT_NO_THROW(world.Step());
  CSOA::Reset();
}

}  // namespace
}  // namespace apptest
