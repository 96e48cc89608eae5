/*
 * Tests the publish and subscribe path: CSOA finds a subject by key and the subject calls its
 * observers in the order they subscribed. Recorders write each delivery to one shared log, so a
 * single comparison checks who was told, in what order and with which arguments. The bus is static
 * state, so the fixture rebuilds it around each test. The later tests change subscriptions or the
 * bus from inside a notification, where the subject detects that its list has changed and throws.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/CGameSubjects.h"
#include "foundation/CObserverArgs.h"
#include "foundation/CSOA.h"
#include "foundation/CSubject.h"
#include "foundation/CSubjectContainer.h"
#include "foundation/IObserver.h"
#include "platform/core/Log.h"

namespace {

using platform::LogChannel;
using platform::LogLevel;
using platform::MemoryLogSink;
using platform::ScopedLogCapture;

struct Delivery {
  std::string observer;
  // Compared by address, which shows that observers receive the publisher's own object and not a
  // copy.
  CObserverArgs* args;
  int key;  // args' key as the observer saw it, -1 without args
  bool operator==(const Delivery&) const = default;
};

// Records what it is told into a log shared by all observers of a test, then runs an optional
// action (to change the list it is being told from).
class Recorder : public IObserver {
 public:
  Recorder(std::string name, std::vector<Delivery>& log) : name_(std::move(name)), log_(log) {}
  void UpdateObserver(CObserverArgs* obj) override {
    // Recorded before the action runs, so the delivery stays in the log even when the action makes
    // the walk fail.
    log_.push_back({name_, obj, obj ? obj->GetKey() : -1});
    if (action) action();
  }
  std::function<void()> action;

 private:
  std::string name_;
  std::vector<Delivery>& log_;
};

std::vector<std::string> Names(const std::vector<Delivery>& log) {
  std::vector<std::string> out;
  for (const Delivery& d : log) out.push_back(d.observer);
  return out;
}

// The bus as every game scene leaves it: subjects 1..8, no subscriptions.
class BusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CSOA::Reset();
    // Subjects must exist before anything subscribes or publishes, since an unknown key throws.
    for (int key = 1; key <= 8; ++key) CSOA::AddSubject(key, std::make_shared<CSubject>());
  }
  // Drops the subscriptions before the recorders they point to are destroyed with the fixture.
  void TearDown() override { CSOA::Reset(); }

 public:
  // Public because the case lambdas below reach the recorders through a BusTest&, which C++ does
  // not allow for protected members from a derived test. The log comes first so that it outlives
  // the recorders that refer to it.
  std::vector<Delivery> log;
  Recorder a{"A", log};
  Recorder b{"B", log};
  Recorder c{"C", log};
};

TEST_F(BusTest, PublishTellsObserversInSubscriptionOrderWithTheSameArgs) {
  CSOA::Subscribe(CGameSubjects::GameStarted, &b);
  CSOA::Subscribe(CGameSubjects::GameStarted, &a);
  CSOA::Subscribe(CGameSubjects::GameEnded, &c);
  CObserverArgs args;
  CSOA::Publish(CGameSubjects::GameStarted, &args);
  // The key is 1 in both deliveries, so Publish sets it on the arguments before the first observer
  // is called.
  EXPECT_EQ(log, (std::vector<Delivery>{{"B", &args, 1}, {"A", &args, 1}}));
  EXPECT_EQ(args.GetKey(), 1);
}

TEST_F(BusTest, PublishWithoutArgsStillTellsEveryObserver) {
  CSOA::Subscribe(3, &a);
  CSOA::Subscribe(3, &b);
  CSOA::Publish(3, nullptr);
  EXPECT_EQ(log, (std::vector<Delivery>{{"A", nullptr, -1}, {"B", nullptr, -1}}));
}

TEST_F(BusTest, SubscribingTwiceLogsAndKeepsOneEntry) {
  ScopedLogCapture capture;
  CSOA::Subscribe(2, &a);
  CSOA::Subscribe(2, &a);
  CSOA::Publish(2, nullptr);
  EXPECT_EQ(Names(log), std::vector<std::string>{"A"});
  // The refusal is written at Info level and does not throw, so a repeated subscription is
  // harmless to the caller.
  EXPECT_EQ(capture.Sink().Lines(),
            (std::vector<MemoryLogSink::Line>{{LogChannel::System, LogLevel::Info, "Already Added Observer"}}));
}

TEST_F(BusTest, UnsubscribeRemovesTheObserverAndIgnoresStrangers) {
  CSubject subject;
  subject.Subscribe(&a);
  subject.Subscribe(&b);
  subject.Unsubscribe(&c);  // never subscribed
  subject.Notify(nullptr);
  subject.Unsubscribe(&a);
  subject.Notify(nullptr);
  // The first walk adds A and B, the second just B, since A has left by then.
  EXPECT_EQ(Names(log), (std::vector<std::string>{"A", "B", "B"}));
  subject.RemoveAllObservers();
  subject.Notify(nullptr);
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(BusTest, SubscribingANullObserverIsRefused) {
  CSubject subject;
  EXPECT_THROW(subject.Subscribe(nullptr), std::invalid_argument);
  subject.Subscribe(&a);
  // The refused null left no entry behind that a later walk could call.
  EXPECT_NO_THROW(subject.Notify(nullptr));
}

TEST_F(BusTest, UnknownKeysAreLookupErrors) {
  // Keys 1 to 8 are registered, so 9 and 0 lie just outside on either side.
  EXPECT_THROW(CSOA::Publish(9, nullptr), std::out_of_range);
  EXPECT_THROW(CSOA::Subscribe(0, &a), std::out_of_range);
  CSubjectContainer container;
  EXPECT_THROW(container.GetSubject(1), std::out_of_range);
  EXPECT_THROW(container.SubscribeToSubject(1, &a), std::out_of_range);
}

TEST_F(BusTest, ResetDropsSubjectsAndSubscriptionsUntilSubjectsAreAddedAgain) {
  CSOA::Subscribe(1, &a);
  CSOA::Reset();
  EXPECT_THROW(CSOA::Publish(1, nullptr), std::out_of_range);
  CSOA::AddSubject(1, std::make_shared<CSubject>());
  CSOA::Publish(1, nullptr);
  EXPECT_TRUE(log.empty()) << "the old subscription went with its subject";
}

TEST(SubjectContainer, AddingToATakenKeyReturnsTheRegisteredSubject) {
  CSubjectContainer container;
  auto s1 = std::make_shared<CSubject>();
  auto s2 = std::make_shared<CSubject>();
  EXPECT_EQ(container.AddSubject(5, s1), s1);
  EXPECT_EQ(s1->GetKey(), 5);
  // The first registration wins; callers should go on with the returned subject, since theirs may
  // have been turned down.
  EXPECT_EQ(container.AddSubject(5, s2), s1);
  // The key is written to a subject when it is accepted, so a refused one is left as it was.
  EXPECT_EQ(s2->GetKey(), 0) << "the refused subject keeps its own key";
  EXPECT_EQ(&container.GetSubject(5), s1.get());
}

TEST(SubjectContainer, AFailedAdditionIsLoggedAndRegistersNothing) {
  ScopedLogCapture capture;
  CSubjectContainer container;
  // The null comes back to the caller, who can test for it; no exception is thrown.
  EXPECT_EQ(container.AddSubject(7, nullptr), nullptr);
  EXPECT_EQ(capture.Sink().Lines(),
            (std::vector<MemoryLogSink::Line>{
                {LogChannel::System, LogLevel::Error, "Subject Creation error during at no subject given7"}}));
  EXPECT_THROW(container.GetSubject(7), std::out_of_range);
}

TEST(SubjectContainer, RemoveAllObserversEmptiesEverySubject) {
  std::vector<Delivery> log;
  Recorder a{"A", log};
  CSubjectContainer container;
  container.AddSubject(1, std::make_shared<CSubject>());
  container.AddSubject(2, std::make_shared<CSubject>());
  container.SubscribeToSubject(1, &a);
  container.SubscribeToSubject(2, &a);
  container.RemoveAllObservers();
  // The subjects stay registered: looking them up works and they simply have nobody to tell.
  container.GetSubject(1).Notify(nullptr);
  container.GetSubject(2).Notify(nullptr);
  EXPECT_TRUE(log.empty());
}

// An observer that changes the list it is being told from stops the walk with an error once it
// returns; the change stands and the subject stays usable.
TEST_F(BusTest, ChangingTheListDuringANotificationStopsTheWalk) {
  struct Case {
    const char* name;
    std::function<void(CSubject&, BusTest&)> change;  // run by A, the first observer
    // Who is told by the following walk, which proves that the change was kept although the first
    // walk failed.
    std::vector<std::string> next_walk;
  };
  const Case cases[] = {
      {"subscribe", [](CSubject& s, BusTest& t) { s.Subscribe(&t.c); }, {"A", "B", "C"}},
      {"unsubscribe itself", [](CSubject& s, BusTest& t) { s.Unsubscribe(&t.a); }, {"B"}},
      {"unsubscribe a later one", [](CSubject& s, BusTest& t) { s.Unsubscribe(&t.b); }, {"A"}},
      {"remove all", [](CSubject& s, BusTest&) { s.RemoveAllObservers(); }, {}},
  };
  for (const Case& test_case : cases) {
    CSubject subject;
    subject.SetKey(4);
    subject.Subscribe(&a);
    subject.Subscribe(&b);
    a.action = [&] { test_case.change(subject, *this); };
    log.clear();
    // The change is noticed after A returns and before B is called, so the error comes from Notify
    // and not from the call that made the change.
    EXPECT_THROW(subject.Notify(nullptr), std::logic_error) << test_case.name;
    EXPECT_EQ(Names(log), std::vector<std::string>{"A"}) << test_case.name << ": B is not told in the broken walk";

    // Without this A would alter the list again and the second walk would fail too.
    a.action = nullptr;
    log.clear();
    EXPECT_NO_THROW(subject.Notify(nullptr)) << test_case.name;
    EXPECT_EQ(Names(log), test_case.next_walk) << test_case.name;
  }
}

TEST_F(BusTest, AChangeByTheLastObserverStillStopsTheWalk) {
  CSubject subject;
  subject.Subscribe(&a);
  subject.Subscribe(&b);
  b.action = [&] { subject.Subscribe(&c); };
  // Nobody from the original list is left to tell, yet the change is still an error, and the newly
  // added C is not told in this walk.
  EXPECT_THROW(subject.Notify(nullptr), std::logic_error);
  EXPECT_EQ(Names(log), (std::vector<std::string>{"A", "B"}));
}

TEST_F(BusTest, CallsThatChangeNothingDuringANotificationAreFine) {
  ScopedLogCapture capture;
  CSubject subject;
  subject.Subscribe(&a);
  subject.Subscribe(&b);
  // What counts is whether the list really changed: a duplicate subscription and the removal of a
  // stranger leave it alone, so the walk goes on to B.
  a.action = [&] {
    subject.Subscribe(&b);    // already there
    subject.Unsubscribe(&c);  // never there
  };
  EXPECT_NO_THROW(subject.Notify(nullptr));
  EXPECT_EQ(Names(log), (std::vector<std::string>{"A", "B"}));
}

TEST_F(BusTest, AnObserverMayPublishOrResetTheBusWhileBeingTold) {
  CSOA::Subscribe(1, &a);
  CSOA::Subscribe(1, &b);
  CSOA::Subscribe(2, &c);
  // Publishing from inside an observer runs the other subject's walk to its end first, which puts
  // C between A and B in the log.
  a.action = [] { CSOA::Publish(2, nullptr); };
  // This drops subject 1 while its own walk is still running. The walk has to finish without
  // touching a destroyed subject, and the reset does not count as a change to its list.
  b.action = [] { CSOA::Reset(); };
  CSOA::Publish(1, nullptr);
  EXPECT_EQ(Names(log), (std::vector<std::string>{"A", "C", "B"}));
  EXPECT_THROW(CSOA::Publish(1, nullptr), std::out_of_range);
}

}  // namespace
