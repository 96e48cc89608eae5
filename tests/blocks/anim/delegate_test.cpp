#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "ui/anim/CDelegate.h"

namespace {

TEST(Delegate, SetReplacesAddAppendsResetEmptiesAndInvokeRunsInOrder) {
  std::string log;
  CDelegate<int> d;
  EXPECT_TRUE(d.IsEmpty());
  d.Invoke(1);  // an empty list does nothing
  d.Add([&](int v) { log += "a" + std::to_string(v); });
  d.Add([&](int v) { log += "b" + std::to_string(v); });
  d(7);
  EXPECT_EQ(log, "a7b7");
  d.Set([&](int v) { log += "c" + std::to_string(v); });
  log.clear();
  d(1);
  EXPECT_EQ(log, "c1");
  EXPECT_EQ(d.Count(), 1u);
  d.Reset();
  log.clear();
  d(1);
  EXPECT_EQ(log, "");
  d.Add(CDelegate<int>::Callback{});  // an empty function adds nothing
  EXPECT_TRUE(d.IsEmpty());
}

TEST(Delegate, AFunctionConvertsToAListOfOne) {
  int calls = 0;
  OnUIAnimationFinishedDelegate d = [&] { ++calls; };
  d();
  EXPECT_EQ(calls, 1);
  OnUIAnimationFinishedDelegate copy = d;  // copies share nothing observable
  copy.Add([&] { calls += 10; });
  d();
  EXPECT_EQ(calls, 2);
  copy();
  EXPECT_EQ(calls, 13);
}

TEST(Delegate, ACallbackMayChangeItsOwnListWhileItRuns) {
  std::string log;
  OnUIAnimationFinishedDelegate d;
  d.Add([&] {
    log += "a";
    d.Reset();  // would destroy the running callback if the list were not held
    d.Add([&] { log += "late"; });
  });
  d.Add([&] { log += "b"; });
  d();
  EXPECT_EQ(log, "ab");  // the list as it stood when the call began
  d();
  EXPECT_EQ(log, "ablate");
}

TEST(Delegate, AThrowingCallbackEndsTheInvocation) {
  std::string log;
  OnUIAnimationFinishedDelegate d;
  d.Add([&] { log += "a"; });
  d.Add([] { throw std::runtime_error("boom"); });
  d.Add([&] { log += "c"; });
  EXPECT_THROW(d(), std::runtime_error);
  EXPECT_EQ(log, "a");
}

}  // namespace
