// Analytics through the manager and the provider.
#include <gtest/gtest.h>

#include <functional>

#include "services/CAnalyticsManager.h"
#include "services/CVarnKitAnalyticsImplementor.h"
#include "tests/app/AppTestWorld.h"

namespace apptest {
namespace {

// Checks the path of a level event from the analytics manager through an assigned provider
// component to a recording kit, and that the manager can do without a provider. The kit is set
// through a static function of the provider class, so tests that set it point it at a local kit
// and clear it before that kit goes away. The manager takes up its provider at creation. Tests
// that need one therefore build the object inactive, fill the provider field and then activate it.
TEST(Analytics, AReportCarriesTheLevelNumberAndTheTotalAtThatMoment) {
  // The start index 6 is zero-based while the report counts from one, so Level07 is reported as 7.
  // The coins start at 0, which makes the 120 added below the whole total.
  AppWorld w({{{{"Level01"}, {"Level02"}, {"Level03"}, {"Level04"}, {"Level05"}, {"Level06"}, {"Level07"}}, 6, 0}});
  w.Step(3);
  w.UserData().AddCoins(120);
  w.App().StartPlay();
  w.Step();
  w.Processor("Level07").result = EEndGameState::Win;
  w.StepUntil(EAppState::Wait);
  const platform::AnalyticsEvent& done = w.Events().back();
  EXPECT_EQ(done.event, "LevelComplete");
  EXPECT_EQ(LevelAndScore(done), std::make_pair(7LL, 120LL));
  EXPECT_TRUE(w.Log().Contains("CAnalyticsManager OnLevelCompleted Level: 7 score: 120"));
}

TEST(Analytics, WithoutAProviderNothingIsReportedOrLogged) {
  platform::ScopedLogCapture log;
  platform::World world;
  auto& manager = world.CreateObject("Analytics").AddComponent<CAnalyticsManager>();
  manager.OnLevelStarted();
  manager.OnLevelCompleted();
  manager.OnLevelFailed();
  manager.OnLevelSkipped();
  manager.OnLevelRestarted();
  EXPECT_TRUE(log.Sink().Lines().empty());
  EXPECT_EQ(manager.GetAnalyticsIF(), nullptr);
}

TEST(Analytics, AProviderThatIsNotAnAnalyticsImplementationIsAnErrorAtCreation) {
  platform::ScopedLogCapture log;
  platform::World world;
  platform::SceneObject& o = world.CreateObject("Analytics");
  // Holds creation back until the provider field is filled; on an active object it would run as
  // the component is added, with the field still empty.
  o.SetActive(false);
  // The field takes this component although it has no IAnalytics interface, so the mismatch shows
  // at run time and not at compile time.
  auto& wrong = o.AddComponent<CPointSystems>();
  auto& manager = o.AddComponent<CAnalyticsManager>();
  manager.AnalyticsProvider = &wrong;
  o.SetActive(true);
  EXPECT_EQ(manager.GetAnalyticsIF(), nullptr);
  bool reported = false;
  for (const auto& m : log.Sink().Messages(platform::LogChannel::Diagnostics))
    reported |= m.find("does not implement IAnalytics") != std::string::npos;
  EXPECT_TRUE(reported);
  manager.OnLevelStarted();  // skipped
}

TEST(Analytics, AProviderReplacedAfterCreationIsNeverReachedThroughTheOldInterface) {
  platform::RecordingAnalytics kit;
  CVarnKitAnalyticsImplementor::SetKit(&kit);
  platform::World world;
  platform::SceneObject& o = world.CreateObject("Analytics");
  o.SetActive(false);
  auto& first = o.AddComponent<CVarnKitAnalyticsImplementor>();
  auto& manager = o.AddComponent<CAnalyticsManager>();
  manager.AnalyticsProvider = &first;
  o.SetActive(true);
  // Kept as an address to compare with; once the first provider is destroyed below, it must not be
  // dereferenced.
  const IAnalytics* taken = manager.GetAnalyticsIF();
  ASSERT_EQ(taken, static_cast<IAnalytics*>(&first));
  // The field now names a second provider and the first one is freed.
  manager.AnalyticsProvider = &world.CreateObject("Other").AddComponent<CVarnKitAnalyticsImplementor>();
  world.DestroyImmediate(first);
  // Passes for a null interface as well as for the second provider; what counts is that the old
  // address is no longer handed out.
  EXPECT_NE(manager.GetAnalyticsIF(), taken);
  manager.OnLevelStarted();  // must not call into the freed provider
  CVarnKitAnalyticsImplementor::SetKit(nullptr);
}

TEST(Analytics, TheProviderHandsEveryOperationToTheKitWithItsArguments) {
  platform::RecordingAnalytics kit;
  CVarnKitAnalyticsImplementor::SetKit(&kit);
  platform::World world;
  auto& p = world.CreateObject("Kit").AddComponent<CVarnKitAnalyticsImplementor>();
  p.UpdagradePurchased("Magnet", 2, 300);
  p.RoundStarted(3, 1, 2);
  // Gives two of the three name and value pairs; the third must still reach the kit, with an empty
  // name and a null value.
  p.LogCustomEvent("Tapped", "where", std::string("menu"), "count", int64_t{4});
  // Detached before the ASSERT, which leaves the test on failure and would otherwise leave the
  // provider class pointing at a destroyed local kit.
  CVarnKitAnalyticsImplementor::SetKit(nullptr);
  ASSERT_EQ(kit.Events().size(), 3u);
  EXPECT_EQ(kit.Events()[0], (platform::AnalyticsEvent{"UpdagradePurchased",
                                                        {{"upgrade_name", "Magnet"}, {"upgrade_level", 2}, {"cost", 300}}}));
  EXPECT_EQ(kit.Events()[1].args.size(), 3u);
  EXPECT_EQ(kit.Events()[2], (platform::AnalyticsEvent{"LogCustomEvent",
                                                        {{"eventName", "Tapped"},
                                                         {"paramName", "where"},
                                                         {"value", "menu"},
                                                         {"paramName2", "count"},
                                                         {"value2", 4},
                                                         {"paramName3", ""},
                                                         {"value3", nullptr}}}));
}

TEST(Analytics, ACustomEventLineAlwaysCarriesItsSevenArgumentsUnderTheirOwnNames) {
  struct Case {
    const char* what;
    std::function<void(CVarnKitAnalyticsImplementor&)> call;
    const char* line;
  };
  const Case cases[] = {
      {"one pair",
       [](CVarnKitAnalyticsImplementor& p) { p.LogCustomEvent("shop", "tab", std::string("skins")); },
       R"({"event": "LogCustomEvent", "eventName": "shop", "paramName": "tab", "value": "skins", )"
       R"("paramName2": "", "value2": null, "paramName3": "", "value3": null})"},
      {"no pair", [](CVarnKitAnalyticsImplementor& p) { p.LogCustomEvent("open"); },
       R"({"event": "LogCustomEvent", "eventName": "open", "paramName": "", "value": null, )"
       R"("paramName2": "", "value2": null, "paramName3": "", "value3": null})"},
      {"a parameter named like a key",
       [](CVarnKitAnalyticsImplementor& p) {
         // Parameter names are written as values, not as keys. The name eventName lands under
         // paramName and cannot replace the real eventName, which stays "e"; the name value lands
         // under paramName2 in the same way.
         p.LogCustomEvent("e", "eventName", std::string("x"), "value", true, "n", int64_t{3});
       },
       R"({"event": "LogCustomEvent", "eventName": "e", "paramName": "eventName", "value": "x", )"
       R"("paramName2": "value", "value2": true, "paramName3": "n", "value3": 3})"},
  };
  for (const Case& c : cases) {
    // A new kit and world for each case, so the event to compare is the single one at index 0.
    platform::RecordingAnalytics kit;
    CVarnKitAnalyticsImplementor::SetKit(&kit);
    platform::World world;
    c.call(world.CreateObject("Kit").AddComponent<CVarnKitAnalyticsImplementor>());
    CVarnKitAnalyticsImplementor::SetKit(nullptr);
    ASSERT_EQ(kit.Events().size(), 1u) << c.what;
    EXPECT_EQ(platform::AnalyticsJsonLine(kit.Events()[0].event, kit.Events()[0].args), c.line) << c.what;
  }
}

}  // namespace
}  // namespace apptest
