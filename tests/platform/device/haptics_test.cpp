// The haptics back-end: kinds by number, every request recorded and none merged, None passed on
// without a pulse.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/Time.h"
#include "platform/device/Haptics.h"

using platform::HapticOptions;
using platform::HapticPattern;

namespace {
// A device that counts the pulses that reach it.
class CountingDevice final : public platform::HapticsBackend {
 public:
  const char* Name() const override { return "counting"; }
  bool HasDevice() const override { return true; }
  std::vector<HapticPattern> pulses;

 protected:
  // Called from the base class's Play for requests that should be felt. Comparing this list with
  // Requests() shows which ones were held back.
  void Pulse(const platform::HapticRequest& r) override { pulses.push_back(r.pattern); }
};
}  // namespace

TEST(Haptics, KindsKeepThePackageNumberingAndOtherNumbersAreNotSupported) {
  const std::pair<int, const char*> kinds[] = {{0, "Selection"},   {1, "Success"},      {2, "Warning"},
                                               {3, "Failure"},     {4, "LightImpact"},  {5, "MediumImpact"},
                                               {6, "HeavyImpact"}, {7, "RigidImpact"},  {8, "SoftImpact"},
                                               {9, "None"}};
  for (auto [number, name] : kinds) {
    EXPECT_STREQ(platform::HapticPatternName(platform::HapticPatternFromInt(number)), name);
    // Converting back to int pins the enum's values as well as the names, so reordering the
    // enumerators fails here.
    EXPECT_EQ(static_cast<int>(platform::HapticPatternFromInt(number)), number);
  }
  // -1 and 10 lie just outside the valid range 0 to 9.
  for (int bad : {-1, 10, 1000}) {
    try {
      platform::HapticPatternFromInt(bad);
      // Reached only when the conversion did not throw.
      ADD_FAILURE() << bad;
    } catch (const std::domain_error& e) {
      EXPECT_NE(std::string(e.what()).find("not supported"), std::string::npos);
    }
  }
}

TEST(Haptics, EveryRequestIsRecordedInOrderAndNoneGivesNoPulse) {
  CountingDevice device;
  // Time is global state, so it is reset here and again at the end to keep the 1.5 s from leaking
  // into other tests.
  platform::Time::Reset();
  platform::Time::State().time = 1.5;
  device.Play(HapticPattern::MediumImpact);
  device.Play(HapticPattern::MediumImpact);  // the same pulse twice in one frame stays two pulses
  device.Play(HapticPattern::None);
  device.Play(HapticPattern::Success, HapticOptions{true, false, 2});
  // Four requests are recorded but three pulses reach the device, because None stops short of
  // Pulse.
  ASSERT_EQ(device.Requests().size(), 4u);
  EXPECT_EQ(device.Requests()[2].pattern, HapticPattern::None);
  EXPECT_EQ(device.Requests()[0].game_time, 1.5);
  EXPECT_EQ(device.Requests()[0].options, HapticOptions{});
  EXPECT_EQ(device.Requests()[0].options.controller_id, -1);
  EXPECT_EQ(device.Requests()[3].options.controller_id, 2);
  EXPECT_EQ(device.pulses, (std::vector<HapticPattern>{HapticPattern::MediumImpact, HapticPattern::MediumImpact,
                                                        HapticPattern::Success}));
  platform::Time::Reset();
}

TEST(Haptics, ABoundedRecorderKeepsTheLatestAndCountsAll) {
  platform::RecordingHaptics recorder(3);
  for (int i = 0; i < 5; ++i) recorder.Play(platform::HapticPatternFromInt(i));
  EXPECT_EQ(recorder.TotalRequests(), 5u);
  ASSERT_EQ(recorder.Requests().size(), 3u);
  // Kinds 0 to 4 were played and three are kept, so 0 and 1 are gone and the oldest left is 2,
  // Warning.
  EXPECT_EQ(recorder.Requests().front().pattern, HapticPattern::Warning);
}

TEST(Haptics, TheGameBackendCanBeSetAndADesktopRecorderServesUntilThen) {
  // Holds as long as no earlier test in the same process has left a backend set.
  EXPECT_STREQ(platform::Haptics::Backend().Name(), "recording");
  auto device = platform::Haptics::CreateForThisDevice();
  EXPECT_FALSE(device->HasDevice());
  platform::Haptics::SetBackend(device.get());
  platform::Haptics::Play(HapticPattern::LightImpact);
  EXPECT_EQ(device->Requests().size(), 1u);
  // SetBackend was given a raw pointer while `device` owns the object, so it must be unset before
  // `device` goes out of scope.
  platform::Haptics::SetBackend(nullptr);
  EXPECT_NE(&platform::Haptics::Backend(), device.get());
}
