// Haptic pulses: the kinds handed to the device, pulse trains in game time, and what happens
// without a back-end or with a wrong one.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "../BlocksTest.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/device/Haptics.h"
#include "services/CNativeHapticImplementor.h"
#include "services/CVibrationManager.h"

namespace {

using platform::HapticPattern;
using platform::SceneObject;

// 0.025 s frames, so 0.05 s periods land on frames; a recorder behind the haptics service.
class Haptics : public WorldTest {
 protected:
  // The back-end is set for the whole process, so the recorder takes the place of a device for
  // everything the world creates afterwards.
  Haptics() : WorldTest(0.025) { platform::Haptics::SetBackend(&recorder); }
  // The recorder is a member and is destroyed right after this body, so the service has to let go
  // of it first.
  ~Haptics() override { platform::Haptics::SetBackend(nullptr); }

  // A manager whose back-end field is set before its creation, as a scene sets it.
  CVibrationManager& Manager(platform::Component* implementor) {
    SceneObject& o = world.CreateObject("Vibration");
    // While the object is inactive the manager's creation step waits. Activating it later runs
    // that step with the back-end field already filled; on an active object it would see an empty
    // field.
    o.SetActive(false);
    auto& m = o.AddComponent<CVibrationManager>();
    m.VibrationImplemtorMono = implementor;
    o.SetActive(true);
    return m;
  }
  CVibrationManager& NativeManager() {
    return Manager(&world.CreateObject("Native").AddComponent<CNativeHapticImplementor>());
  }
  std::vector<HapticPattern> Patterns() const {
    std::vector<HapticPattern> out;
    for (const platform::HapticRequest& r : recorder.Requests()) out.push_back(r.pattern);
    return out;
  }
  std::vector<double> Times() const {
    std::vector<double> out;
    for (const platform::HapticRequest& r : recorder.Requests()) out.push_back(r.game_time);
    return out;
  }

  platform::RecordingHaptics recorder;
};

TEST_F(Haptics, EveryKindReachesTheDeviceAsTheKindOfTheSameNumberWithNoFallbacks) {
  CVibrationManager& m = NativeManager();
  EXPECT_EQ(CVibrationManager::Instance.Get(), &m);
  // Ten kinds, 0 to 9, are cast from their numbers. The numbers of the two enums have to stay in
  // step, since the pattern is compared by value below.
  for (int k = 0; k <= 9; ++k) m.Haptic(static_cast<EHapticTypes>(k));
  ASSERT_EQ(recorder.Requests().size(), 10u);
  for (int k = 0; k <= 9; ++k) {
    const platform::HapticRequest& r = recorder.Requests()[static_cast<size_t>(k)];
    EXPECT_EQ(static_cast<int>(r.pattern), k);
    EXPECT_FALSE(r.options.fallback_vibration);
    EXPECT_FALSE(r.options.gamepad_rumble);
    EXPECT_EQ(r.options.controller_id, -1);
  }
  EXPECT_EQ(recorder.Requests().back().pattern, HapticPattern::None);  // passed on, gives no pulse
}

TEST_F(Haptics, AKindOutsideTheListIsNotSupportedAndTheCallerHearsOfIt) {
  CVibrationManager& m = NativeManager();
  // 10 and -1 lie just outside either end of the list. The exception reaches the caller, and
  // nothing is sent to the device before it is thrown.
  EXPECT_THROW(m.Haptic(static_cast<EHapticTypes>(10)), std::domain_error);
  EXPECT_THROW(m.Haptic(static_cast<EHapticTypes>(-1)), std::domain_error);
  EXPECT_TRUE(recorder.Requests().empty());
}

TEST_F(Haptics, TrainsPulseAtOnceThenEveryPeriodOfGameTime) {
  struct Case {
    EHapticTypes kind;
    int count;
    std::vector<double> times;
  };
  const std::vector<Case> cases = {
      {EHapticTypes::Success, 3, {0.0, 0.05, 0.10}},
      {EHapticTypes::MediumImpact, 2, {0.0, 0.05}},
      {EHapticTypes::MediumImpact, 1, {0.0}},
      {EHapticTypes::Failure, 0, {}},
      {EHapticTypes::Failure, -2, {}},
  };
  CVibrationManager& m = NativeManager();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    recorder.ClearRequests();
    // The world's clock runs on from case to case, so pulse times are measured from the start of
    // the current train.
    const double t0 = platform::Time::NowPrecise();
    m.HapticRepeat(c.kind, c.count, 0.05f);
    // The first pulse comes inside the call.
    EXPECT_EQ(recorder.Requests().size(), c.times.empty() ? 0u : 1u);
    // 10 frames are 0.25 s, longer than the longest train with its last pulse at 0.10 s. A surplus
    // pulse would show up here, and no train reaches into the next case.
    Frames(10);
    ASSERT_EQ(recorder.Requests().size(), c.times.size());
    for (size_t i = 0; i < c.times.size(); ++i) {
      // 0.025 s is not exact in binary, hence the small tolerance.
      EXPECT_NEAR(recorder.Requests()[i].game_time - t0, c.times[i], 1e-9);
      EXPECT_EQ(static_cast<int>(recorder.Requests()[i].pattern), static_cast<int>(c.kind));
    }
  }
}

TEST_F(Haptics, TrainsStartedTogetherRunSideBySideAndEndOnePeriodAfterTheirLastPulse) {
  CVibrationManager& m = NativeManager();
  world.Step();
  // Other routines may be running, so the trains are counted as a difference from this number.
  const size_t before = world.Routines().ActiveCount();
  m.HapticRepeat(EHapticTypes::Success, 3, 0.05f);
  m.HapticRepeat(EHapticTypes::Failure, 2, 0.05f);
  // Both first pulses are sent inside the calls, in the order of the calls.
  EXPECT_EQ(Patterns(), (std::vector<HapticPattern>{HapticPattern::Success, HapticPattern::Failure}));
  Frames(2);  // 0.05 s
  EXPECT_EQ(Patterns().size(), 4u);
  Frames(2);  // 0.10 s: the two-pulse train waits out its last period and ends
  // Two pulses at 0 s, two at 0.05 s and the third Success at 0.10 s make five. The Failure train
  // has ended by now, while the Success train stays active until 0.15 s.
  EXPECT_EQ(Patterns().size(), 5u);
  EXPECT_EQ(world.Routines().ActiveCount(), before + 1);
  Frames(2);  // 0.15 s
  EXPECT_EQ(world.Routines().ActiveCount(), before);
  EXPECT_EQ(Patterns().size(), 5u);
}

TEST_F(Haptics, WithoutABackEndPulsesAreSkippedAndReportedOnceOnTheDiagnosticsChannel) {
  platform::ScopedLogCapture capture;
  // With the ordinary log off, the message still has to arrive, because it goes to the diagnostics
  // channel.
  platform::Log::SetEnabled(false);  // as in a running scene, where the pool switched the log off
  CVibrationManager& m = Manager(nullptr);
  EXPECT_NO_THROW(m.Haptic(EHapticTypes::MediumImpact));
  EXPECT_NO_THROW(m.HapticRepeat(EHapticTypes::Success, 3, 0.05f));
  // 6 frames are 0.15 s, enough for the three-pulse train to run out. Together with the single
  // pulse, four are skipped, yet one message is expected.
  Frames(6);
  EXPECT_TRUE(recorder.Requests().empty());
  const std::vector<std::string> diag = capture.Sink().Messages(platform::LogChannel::Diagnostics);
  ASSERT_EQ(diag.size(), 1u);
  EXPECT_EQ(diag[0], "CVibrationManager on 'Vibration' has no VibrationImplementor; haptic pulses are skipped");
}

TEST_F(Haptics, ABackEndThatGoesAwayLaterIsSkippedToo) {
  platform::ScopedLogCapture capture;
  auto& native = world.CreateObject("Native").AddComponent<CNativeHapticImplementor>();
  CVibrationManager& m = Manager(&native);
  m.Haptic(EHapticTypes::LightImpact);
  // The manager must notice that its back-end is gone. The first pulse was recorded; the second is
  // dropped and reported.
  world.DestroyImmediate(native.GetSceneObject());
  m.Haptic(EHapticTypes::LightImpact);
  EXPECT_EQ(recorder.Requests().size(), 1u);
  EXPECT_EQ(capture.Sink().Messages(platform::LogChannel::Diagnostics).size(), 1u);
}

TEST_F(Haptics, AnAssignedComponentThatIsNoBackEndStopsTheCreationStep) {
  platform::ScopedLogCapture capture;
  // Another manager serves as the wrong component: it is a component, so the field accepts it, but
  // it does not implement the back-end interface.
  auto& not_haptics = world.CreateObject("Wrong").AddComponent<CVibrationManager>();
  CVibrationManager& m = Manager(&not_haptics);
  EXPECT_EQ(CVibrationManager::Instance.Get(), &m);  // published before the cast
  EXPECT_FALSE(m.VibrationImplementor);
  // The exception is caught around the creation step and logged, so activating the object returns
  // normally. The manager stays published, with an empty back-end.
  EXPECT_TRUE(capture.Sink().Contains(
      "exception in CVibrationManager.Awake on 'Vibration': CVibrationManager: VibrationImplemtorMono "
      "(CVibrationManager on 'Wrong') does not implement IVibrationImplementor"));
}

}  // namespace
