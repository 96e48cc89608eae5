/*
 * Checks the observer bus reached through CSOA: adding a CSubjectCreator to a world object makes
 * keys 1 to 256 usable, and adding another one drops earlier subscriptions and sets the CTime
 * clock back to zero. Both are reached statically, so their state would carry over from one test
 * to the next if the fixture did not reset it. The remaining tests cover the object held by
 * CObserverArgs and the registration of component types by name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "foundation/CBlinker.h"
#include "foundation/CObserverArgs.h"
#include "foundation/CSOA.h"
#include "foundation/CSubject.h"
#include "foundation/CSubjectCreator.h"
#include "foundation/CSubjectKeys.h"
#include "foundation/CTime.h"
#include "foundation/IObserver.h"
#include "foundation/Register.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace {

class Counter : public IObserver {
 public:
  void UpdateObserver(CObserverArgs*) override { ++count; }
  int count = 0;
};

class SubjectCreatorTest : public ::testing::Test {
 protected:
  // Resets before the test as well as after it, so subscriptions left by code outside this fixture
  // cannot add to the counts.
  void SetUp() override { CSOA::Reset(); }
  void TearDown() override {
    CSOA::Reset();
    CTime::GetInstance().Zeroize();
  }
  platform::World world;
};

TEST_F(SubjectCreatorTest, CreationRegistersKeysOneTo256) {
  world.CreateObject("Bus").AddComponent<CSubjectCreator>();
  Counter counter;
  // The end key is below 200, so keys 200 and 256 in the loop lie past it and show that creation
  // registers more than CSubjectKeys covers.
  EXPECT_GT(200, CSubjectKeys().GetEndKey());
  for (int key : {1, 128, 200, 256}) {
    EXPECT_NO_THROW(CSOA::Subscribe(key, &counter)) << key;
    CSOA::Publish(key, nullptr);
  }
  EXPECT_EQ(counter.count, 4);
  // 0 and 257 are the nearest keys outside the range on either side, so an off-by-one in the
  // registration loop shows up here.
  EXPECT_THROW(CSOA::Publish(0, nullptr), std::out_of_range);
  EXPECT_THROW(CSOA::Publish(257, nullptr), std::out_of_range);
}

TEST_F(SubjectCreatorTest, EachCreatorDropsEarlierSubscriptionsAndRestartsTheClock) {
  world.CreateObject("Bus").AddComponent<CSubjectCreator>();
  Counter counter;
  CSOA::Subscribe(1, &counter);
  world.Run(30);
  // The clock must have moved first, or the zero checked below would prove nothing.
  EXPECT_GT(CTime::GetInstance().GetTime(), 0.4f);

  world.CreateObject("NextSceneBus").AddComponent<CSubjectCreator>();  // as a scene load would
  EXPECT_FLOAT_EQ(CTime::GetInstance().GetTime(), 0.0f);
  CSOA::Publish(1, nullptr);
  EXPECT_EQ(counter.count, 0);
}

TEST_F(SubjectCreatorTest, ArgsObjectReadsNoneOnceTheObjectIsDestroyed) {
  platform::SceneObject& target = world.CreateObject("Target");
  CObserverArgs args;
  args.SetObject(&target);
  EXPECT_EQ(args.GetObject(), &target);
  world.DestroyImmediate(target);
  // args is not touched after SetObject, so the null has to come from the destruction itself.
  EXPECT_EQ(args.GetObject(), nullptr);
}

TEST(FoundationTypes, RegisteredByName) {
  RegisterFoundationTypes();
  for (const char* name : {"CBlinker", "CSubjectCreator"}) {
    std::unique_ptr<platform::Component> c = platform::TypeRegistry::Create(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_STREQ(c->TypeName(), name);
  }
}

}  // namespace
