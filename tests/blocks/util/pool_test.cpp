/*
 * Checks how pooled clones are built, handed out, returned, destroyed and refilled, both on the
 * pool itself and through the `CSceneUtil` wrappers. The fixture supplies two templates, and
 * `MakePool` builds a pool from authored entries, whose clones then leave from the front of a
 * queue and come back at its end. The tag on a clone tells a pooled one from a fresh one made when
 * the queue is empty. `KeepLogOn` is static and is read when a pool is created, so it has to be
 * set before `MakePool`; the captured log then shows what the pool reported.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../BlocksTest.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "util/CObjectPoolingSystem.h"
#include "util/CSceneUtil.h"

namespace {

using platform::LogChannel;
using platform::Ref;
using platform::SceneObject;
using Tag = CObjectPoolingSystem::CPooledObjectTag;

// Counts the hooks of every clone, to show that the pool works on real clones.
struct Coin final : platform::Component {
  DP_COMPONENT(Coin)
  int value = 0;
  int awakes = 0, enables = 0, disables = 0, starts = 0;
  template <class V>
  void Visit(V& v) {
    // Only `value` is listed as a field. The hook counters are left out, and the tests read them
    // as the clone's own counts, starting from zero.
    v("value", value);
  }
  void Awake() override { ++awakes; }
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
  void Start() override { ++starts; }
};

class Pool : public WorldTest {
 protected:
  // The flag is static and outlives the world, so it is put back for the tests that follow.
  ~Pool() override { CObjectPoolingSystem::KeepLogOn = false; }
  Pool() {
    CObjectPoolingSystem::KeepLogOn = true;
    coin = &world.CreateTemplate("Coin");
    coin->AddComponent<Coin>().value = 10;
    bomb = &world.CreateTemplate("Bomb");
  }

  // A pooling system whose entries are authored before it is created, as a scene load does.
  CObjectPoolingSystem& MakePool(std::vector<CSourceObjectInfo> entries) {
    SceneObject& holder = world.CreateObject("ObjectPoolingSystem");
    // Held inactive while the entries are filled in. Added to an active object, the component
    // would be set up at once, with an empty list.
    holder.SetActive(false);
    auto& pool = holder.AddComponent<CObjectPoolingSystem>();
    pool.SourceObjectInfo = std::move(entries);
    // Activation builds the pools at once: the tests look at the clones right after this call
    // without running a frame.
    holder.SetActive(true);
    return pool;
  }
  // The defaults give ten clones and, once they are used up, a further batch of ten. Tests that
  // want an empty pool to stay empty pass false for `repool`.
  static CSourceObjectInfo Entry(SceneObject* source, int count = 10, bool repool = true, int repool_count = 10) {
    CSourceObjectInfo e;
    e.SourceObject = source;
    e.PoolCount = count;
    e.Repool = repool;
    e.RepoolCount = repool_count;
    return e;
  }
  std::vector<std::string> Diagnostics() { return capture.Sink().Messages(LogChannel::Diagnostics); }
  // The pool's own messages go to the system log, which its creation silences; the tests that read
  // them keep the log on, as --keep-log does.
  std::vector<std::string> Heard() { return capture.Sink().Messages(LogChannel::System); }
  static bool IsPooledClone(const SceneObject& o, const SceneObject& source) {
    // A fresh clone has no tag at all, so a null tag means that the object belongs to no pool.
    // Comparing the source also tells clones of different templates apart.
    const Tag* tag = o.GetComponent<Tag>();
    return tag != nullptr && tag->SourceObject == &source;
  }

  platform::ScopedLogCapture capture;
  SceneObject* coin;
  SceneObject* bomb;
};

TEST_F(Pool, CreationSwitchesTheLogOffPublishesItselfAndBuildsInactiveTaggedClones) {
  CObjectPoolingSystem::KeepLogOn = false;
  // Checked first, so that the log found off below was switched off by the creation of the pool
  // and not before it.
  ASSERT_TRUE(platform::Log::Enabled());
  CObjectPoolingSystem& pool = MakePool({Entry(coin, 3)});
  EXPECT_FALSE(platform::Log::Enabled());
  EXPECT_EQ(CObjectPoolingSystem::Instance, &pool);

  std::vector<SceneObject*> clones;
  for (SceneObject* r : world.Roots())
    if (r->GetName() == "cloned Coin") clones.push_back(r);
  ASSERT_EQ(clones.size(), 3u);
  for (SceneObject* c : clones) {
    EXPECT_FALSE(c->ActiveSelf());
    EXPECT_TRUE(IsPooledClone(*c, *coin));
    const Coin* data = c->GetComponent<Coin>();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->value, 10);  // authored fields copied
    EXPECT_EQ(data->awakes, 1);  // a clone is created like any object...
    EXPECT_EQ(data->disables, 1);  // ...and switched off
  }
  EXPECT_EQ(pool.IdleCount(*coin), 3);

  // The engine's diagnostics stay on.
  platform::Log::DiagInfo("still heard");
  platform::Log::Info("not heard");
  EXPECT_EQ(Diagnostics(), (std::vector<std::string>{"still heard"}));
  EXPECT_TRUE(Heard().empty());

  // So are the pool's own complaints.
  pool.GetGameObjectFromPool(bomb);
  EXPECT_TRUE(Heard().empty());
}

TEST_F(Pool, KeepLogOnLeavesTheLogOn) {
  CObjectPoolingSystem::KeepLogOn = true;
  MakePool({Entry(coin, 1)});
  // Clearing the flag after the creation must not switch the log off: its value at creation is
  // what counts.
  CObjectPoolingSystem::KeepLogOn = false;
  EXPECT_TRUE(platform::Log::Enabled());
}

TEST_F(Pool, HandOutIsFirstInFirstOutAndTheEleventhMakesABatchAndHandsOutItsFirst) {
  CObjectPoolingSystem& pool = MakePool({Entry(coin)});
  // The first root is the holder made by `MakePool`. The rest are exactly the ten clones, in the
  // order of building, so the templates are not among the roots.
  std::vector<SceneObject*> built(world.Roots().begin() + 1, world.Roots().end());
  ASSERT_EQ(built.size(), 10u);

  for (int i = 0; i < 10; ++i) {
    SceneObject* o = pool.GetGameObjectFromPool(coin);
    EXPECT_EQ(o, built[i]) << i;
    EXPECT_FALSE(o->ActiveSelf());  // out of the pool inactive
  }
  EXPECT_EQ(pool.IdleCount(*coin), 0);
  // There are 11 roots here, the holder and ten clones, so the new batch takes indices 11 to 20.
  // Index 11 is handed out at once, which leaves 9 idle.
  const size_t roots_before = world.Roots().size();
  SceneObject* eleventh = pool.GetGameObjectFromPool(coin);
  ASSERT_EQ(world.Roots().size(), roots_before + 10);
  EXPECT_EQ(eleventh, world.Roots()[roots_before]);  // the first of the new batch
  EXPECT_TRUE(IsPooledClone(*eleventh, *coin));
  EXPECT_EQ(pool.IdleCount(*coin), 9);
  EXPECT_TRUE(Heard().empty());
}

// With clones 0, 1 and 2 built, `a` is 0 and `b` is 1. Returning `b` and then `a` makes the queue
// 2, 1, 0, so the order of return decides and not the order of building.
TEST_F(Pool, ReturnedClonesComeOutAfterTheOnesAlreadyIdle) {
  CObjectPoolingSystem& pool = MakePool({Entry(coin, 3)});
  SceneObject* a = pool.GetGameObjectFromPool(coin);
  SceneObject* b = pool.GetGameObjectFromPool(coin);
  pool.ReturnObject(b, true);
  pool.ReturnObject(a, true);
  SceneObject* c = pool.GetGameObjectFromPool(coin);
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
  EXPECT_EQ(pool.GetGameObjectFromPool(coin), b);
  EXPECT_EQ(pool.GetGameObjectFromPool(coin), a);
}

// Two requests use up the pool without a message. The third finds it empty, and with refilling off
// it logs an error but still gives the caller a usable object, which is active, unlike a pooled
// one.
TEST_F(Pool, WithoutRepoolAnEmptyPoolReportsAndHandsOutFreshUntaggedClones) {
  CObjectPoolingSystem& pool = MakePool({Entry(coin, 2, false)});
  SceneObject* first = pool.GetGameObjectFromPool(coin);
  SceneObject* second = pool.GetGameObjectFromPool(coin);
  EXPECT_TRUE(IsPooledClone(*first, *coin));
  EXPECT_TRUE(IsPooledClone(*second, *coin));
  EXPECT_TRUE(Heard().empty());

  SceneObject* fresh = pool.GetGameObjectFromPool(coin);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->GetName(), "cloned Coin");
  EXPECT_EQ(fresh->GetComponent<Tag>(), nullptr);
  EXPECT_TRUE(fresh->ActiveSelf());  // a plain clone keeps the template's flag
  EXPECT_EQ(fresh->GetComponent<Coin>()->value, 10);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"No Cached object: Coin"}));
  EXPECT_EQ(capture.Sink().Lines().back().level, platform::LogLevel::Error);

  // Returning the fresh clone to the pool puts it nowhere: it stays switched off.
  pool.ReturnObject(fresh, true);
  EXPECT_FALSE(fresh->ActiveSelf());
  EXPECT_EQ(pool.IdleCount(*coin), 0);
}

TEST_F(Pool, PositionedHandOutPlacesPooledAndFreshClones) {
  CObjectPoolingSystem& pool = MakePool({Entry(coin, 1, false)});
  const Vec3 pos(1, 2, 3);
  const glm::quat rot = platform::QuatFromEuler({0, 90, 0});
  for (int i = 0; i < 2; ++i) {  // the pooled one, then a fresh one
    SceneObject* o = pool.GetGameObjectFromPool(coin, pos, rot);
    SCOPED_TRACE(i);
    EXPECT_EQ(o->GetComponent<Tag>() != nullptr, i == 0);
    EXPECT_EQ(o->GetTransform().Position(), pos);
    // The rotation is compared by the angle between the two, since it may differ by rounding on
    // its way through the transform.
    EXPECT_LT(platform::QuatAngle(o->GetTransform().Rotation(), rot), 1e-3f);
  }
}

TEST_F(Pool, SceneUtilWrappersSetTheActiveFlagAsAsked) {
  CObjectPoolingSystem& pool = MakePool({Entry(coin, 4)});
  SceneObject* on = CSceneUtil::Clone(coin, &pool, true);
  SceneObject* off = CSceneUtil::CloneFromObjectPool(coin, &pool, false);
  SceneObject* placed = CSceneUtil::Clone(coin, &pool, true, Vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
  EXPECT_TRUE(on->ActiveSelf());
  EXPECT_FALSE(off->ActiveSelf());
  EXPECT_TRUE(placed->ActiveSelf());
  EXPECT_EQ(placed->GetTransform().Position(), Vec3(5, 0, 0));

  // A handed-out clone lives as any object: enabled on hand-out, started in the next frame.
  Coin& data = *on->GetComponent<Coin>();
  // One `OnEnable` came when the clone was built, before it was switched off for the queue, and
  // the second with the hand-out. `Start` waits for the next frame, and for `off` it does not come
  // at all while that clone is inactive.
  EXPECT_EQ(data.enables, 2);
  EXPECT_EQ(data.starts, 0);
  Frames(1);
  EXPECT_EQ(data.starts, 1);
  EXPECT_EQ(off->GetComponent<Coin>()->starts, 0);
}

// The pool holds two clones. `a` goes to the destroyed list and `b` is the second clone, so the
// next request can only get a fresh one: a destroyed clone does not count as idle.
TEST_F(Pool, DestroyThroughThePoolSwitchesOffAndKeepsTheObjectWhichNeverComesBack) {
  CObjectPoolingSystem& pool = MakePool({Entry(coin, 2, false)});
  SceneObject* a = CSceneUtil::Clone(coin, &pool, true);
  Ref<SceneObject> kept = a;
  CSceneUtil::Destroy(a, &pool);
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_EQ(pool.DestroyedCount(), 1u);
  Frames(3);
  EXPECT_TRUE(kept);  // kept until the scene unloads
  SceneObject* b = pool.GetGameObjectFromPool(coin);
  EXPECT_NE(b, a);
  EXPECT_EQ(pool.GetGameObjectFromPool(coin)->GetComponent<Tag>(), nullptr);  // a fresh one, not `a`

  // The last argument sends the object back to its queue instead of the destroyed list, so the
  // idle count rises to 1 and the destroyed count stays at 1.
  CSceneUtil::Destroy(b, &pool, true);  // back into its pool
  EXPECT_EQ(pool.IdleCount(*coin), 1);
  EXPECT_EQ(pool.DestroyedCount(), 1u);

  // The list is emptied at once, but the objects on it live until the end of the frame. Code that
  // runs in between may still hold a valid pointer to them.
  pool.DestroyAllReturnedObjects();
  EXPECT_EQ(pool.DestroyedCount(), 0u);
  EXPECT_TRUE(kept);  // at the end of the frame
  Frames(1);
  EXPECT_FALSE(kept);
}

// The second entry for the coin adds nothing: 2 clones stay idle, not 5 or 7. The entry with a
// null source is passed over without a message and does not stop the later ones.
TEST_F(Pool, DuplicateEntriesAreReportedAndTheFirstWins) {
  CObjectPoolingSystem& pool = MakePool({Entry(coin, 2), Entry(nullptr), Entry(coin, 5), Entry(bomb, 1)});
  EXPECT_EQ(Heard(), (std::vector<std::string>{"Multiple Object Pool Entry, Only one entry is enough Coin"}));
  EXPECT_EQ(pool.IdleCount(*coin), 2);
  EXPECT_EQ(pool.IdleCount(*bomb), 1);
}

TEST_F(Pool, AMissingTemplateIsReportedAndATemplateWithoutAPoolIsSimplyCloned) {
  CObjectPoolingSystem& pool = MakePool({});
  EXPECT_EQ(pool.GetGameObjectFromPool(nullptr), nullptr);
  EXPECT_EQ(pool.GetGameObjectFromPool(nullptr, Vec3(0), glm::quat(1, 0, 0, 0)), nullptr);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"Null Object", "Null Object"}));
  // Cleared so that the last check sees only the request for the bomb. A template that never had a
  // pool is cloned in silence, whereas a pool that has run empty reports it.
  capture.Sink().Clear();
  SceneObject* o = pool.GetGameObjectFromPool(bomb);
  EXPECT_EQ(o->GetName(), "cloned Bomb");
  EXPECT_EQ(o->GetComponent<Tag>(), nullptr);
  EXPECT_TRUE(Heard().empty());
}

// `CreatePool` returns false for a null template or one that already has a pool, and leaves the
// existing count alone. The bomb's pool is made with refilling asked for, yet its third request
// gets an untagged clone, because the settings are looked up among the authored entries only.
TEST_F(Pool, CreatePoolRegistersNoSettingsSoSuchAPoolIsNeverRefilled) {
  CObjectPoolingSystem& pool = MakePool({Entry(coin, 1)});
  EXPECT_TRUE(pool.CreatePool(bomb, 2, true, 50));
  EXPECT_FALSE(pool.CreatePool(bomb, 7, true, 50));
  EXPECT_FALSE(pool.CreatePool(coin, 7, true, 50));
  EXPECT_FALSE(pool.CreatePool(nullptr, 7, true, 50));
  EXPECT_EQ(pool.IdleCount(*bomb), 2);
  EXPECT_EQ(pool.IdleCount(*coin), 1);
  pool.GetGameObjectFromPool(bomb);
  pool.GetGameObjectFromPool(bomb);
  EXPECT_EQ(pool.GetGameObjectFromPool(bomb)->GetComponent<Tag>(), nullptr);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"No Cached object: Bomb"}));

  EXPECT_FALSE(pool.Repool(bomb, 3));  // not registered
  // An authored entry can be extended at any time, not just when empty: 1 idle clone and 3 new
  // ones make 4.
  EXPECT_TRUE(pool.Repool(coin, 3));
  EXPECT_EQ(pool.IdleCount(*coin), 4);
  EXPECT_FALSE(pool.Repool(nullptr, 3));
}

TEST_F(Pool, RefillPoolRestoresTheAuthoredLevels) {
  CObjectPoolingSystem& pool = MakePool({Entry(coin, 5, false), Entry(bomb, 2, false)});
  for (int i = 0; i < 3; ++i) pool.GetGameObjectFromPool(coin);
  pool.GetGameObjectFromPool(bomb);
  // Only the shortfall is built: the coin goes from 2 back to 5 and the bomb from 1 to 2. Clones
  // still handed out are not taken back, so returning them later would raise the count above the
  // authored level.
  pool.RefillPool();
  EXPECT_EQ(pool.IdleCount(*coin), 5);
  EXPECT_EQ(pool.IdleCount(*bomb), 2);
  pool.RefillPool();  // nothing to do
  EXPECT_EQ(pool.IdleCount(*coin), 5);
}

TEST_F(Pool, InitAgainForgetsEarlierClonesWhichStaySwitchedOff) {
  CObjectPoolingSystem& pool = MakePool({Entry(coin, 2)});
  std::vector<Ref<SceneObject>> old;
  for (SceneObject* r : world.Roots())
    if (r->GetName() == "cloned Coin") old.emplace_back(r);
  // Puts one clone on the destroyed list, so that the count of 0 after `Init` shows that this list
  // is forgotten as well as the queue.
  CSceneUtil::Destroy(pool.GetGameObjectFromPool(coin), &pool);
  pool.Init();
  EXPECT_EQ(pool.DestroyedCount(), 0u);
  EXPECT_EQ(pool.IdleCount(*coin), 2);
  for (int i = 0; i < 2; ++i) {
    SceneObject* o = pool.GetGameObjectFromPool(coin);
    for (const auto& r : old) EXPECT_NE(o, r.Get());
  }
  for (const auto& r : old) {
    // The old clones are dropped from the books but not destroyed, so the handles must still be
    // set.
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->ActiveSelf());
  }
}

// Two faults a plain queue would have: a clone returned twice was handed out twice, and a clone
// destroyed while idle was handed out as a dangling object.
TEST_F(Pool, ASecondReturnDoesNotQueueTwiceAndDestroyedIdleClonesAreSkipped) {
  // With clones 0, 1 and 2, the double return of 0 gives the queue 1, 2, 0 and not a second 0 at
  // the end. Then 1 is taken, 2 is taken and destroyed, and 1 is returned and destroyed while
  // idle. Only 0 is left to hand out, and the request after it must pass over the dead entry and
  // make a fresh clone.
  CObjectPoolingSystem& pool = MakePool({Entry(coin, 3, false)});
  SceneObject* a = pool.GetGameObjectFromPool(coin);
  pool.ReturnObject(a, true);
  pool.ReturnObject(a, true);
  EXPECT_EQ(pool.IdleCount(*coin), 3);

  SceneObject* next = pool.GetGameObjectFromPool(coin);  // the second built
  world.DestroyImmediate(*pool.GetGameObjectFromPool(coin));  // the third, handed out and gone
  pool.ReturnObject(next, true);
  world.DestroyImmediate(*next);  // destroyed while idle
  EXPECT_EQ(pool.IdleCount(*coin), 1);
  EXPECT_EQ(pool.GetGameObjectFromPool(coin), a);
  SceneObject* fresh = pool.GetGameObjectFromPool(coin);
  EXPECT_EQ(fresh->GetComponent<Tag>(), nullptr);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"No Cached object: Coin"}));
}

TEST_F(Pool, WithoutAPoolTheWrappersCloneAndDestroyOutrightAndSaySo) {
  // With no pool the active flag asked for is still applied: the template is active, but the clone
  // comes out switched off.
  SceneObject* o = CSceneUtil::Clone(coin, nullptr, false);
  ASSERT_NE(o, nullptr);
  EXPECT_FALSE(o->ActiveSelf());
  Ref<SceneObject> ref = o;
  CSceneUtil::Destroy(o, nullptr);
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(Diagnostics(), (std::vector<std::string>{
                               "CSceneUtil.Clone: no object pooling system; plain clone of Coin",
                               "CSceneUtil.Destroy: no object pooling system; destroying cloned Coin outright"}));
  EXPECT_EQ(CSceneUtil::Clone(nullptr, nullptr, true), nullptr);
  CSceneUtil::Destroy(nullptr, nullptr);  // nothing to do
}

TEST_F(Pool, TheInstanceReadsNoneOnceThePoolIsGone) {
  CObjectPoolingSystem& pool = MakePool({});
  // The static must not keep pointing at a pool whose world is gone, or the next scene would find
  // a dead object there.
  world.DestroyImmediate(pool.GetSceneObject());
  Frames(1);
  EXPECT_EQ(CObjectPoolingSystem::Instance, nullptr);
}

}  // namespace
