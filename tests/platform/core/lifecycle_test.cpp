#include <gtest/gtest.h>

#include "TestComponents.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;
using coretest::AddRecorder;
using coretest::Journal;
using coretest::Recorder;

namespace {

// Every test gets a fresh world, but the Journal outlives it, so entries from earlier tests have
// to be dropped here.
class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }
  World world;
};

TEST_F(Lifecycle, AwakeAndEnableRunInsideAddStartIsDeferredToNextStartPhase) {
  SceneObject& o = world.CreateObject("o");
  Recorder& r = AddRecorder(o, "a");
  EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  r.label = "a";  // fields set after the add are what Start sees
  world.Step();
  // Update and LateUpdate ran in this step too, yet Start is the last entry: the recorder counts
  // those calls in fields and does not journal them.
  EXPECT_EQ(Journal().back(), "a.Start");
  EXPECT_EQ(r.updates, 1);
  EXPECT_EQ(r.late_updates, 1);
}

TEST_F(Lifecycle, StartSeesFieldsSetAfterAdd) {
  struct Reader : Component {
    DP_COMPONENT(Reader)
    int value = 0;
    // Starts at -1 so that a Start that never ran differs from one that read the default value 0.
    int seen_in_start = -1;
    void Start() override { seen_in_start = value; }
  };
  SceneObject& o = world.CreateObject("o");
  auto& r = o.AddComponent<Reader>();
  r.value = 42;
  world.Step();
  EXPECT_EQ(r.seen_in_start, 42);
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateGetsFirstCallsNextFrame) {
  struct Spawner : Component {
    DP_COMPONENT(Spawner)
    Recorder* made = nullptr;
    void Update() override {
      // The guard makes one recorder only. It is added after this frame's start phase, so it
      // cannot be started, and therefore not updated, before the next Step.
      if (!made) made = &AddRecorder(GetSceneObject(), "late");
    }
  };
  SceneObject& o = world.CreateObject("o");
  auto& s = o.AddComponent<Spawner>();
  world.Step();
  ASSERT_NE(s.made, nullptr);
  EXPECT_EQ(s.made->updates, 0);
  EXPECT_EQ(s.made->late_updates, 0);  // not started yet, so no late call in the frame it was made
  world.Step();
  EXPECT_EQ(s.made->updates, 1);
  EXPECT_EQ(s.made->late_updates, 1);
}

TEST_F(Lifecycle, InactiveObjectIsCreatedAtFirstActivation) {
  SceneObject& parent = world.CreateObject("p");
  // Switched off before the child exists, so adding the recorder fires nothing: even Awake waits
  // until the whole chain of ancestors is active.
  parent.SetActive(false);
  SceneObject& child = world.CreateObject("c", &parent);
  Recorder& r = AddRecorder(child, "c");
  EXPECT_TRUE(Journal().empty());
  world.Step();
  EXPECT_EQ(r.updates, 0);
  // Awake and OnEnable run inside SetActive, before any Step; Start still waits for the next
  // frame.
  parent.SetActive(true);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  world.Step();
  EXPECT_EQ(Journal().back(), "c.Start");
  EXPECT_EQ(r.updates, 1);
}

TEST_F(Lifecycle, AncestorSwitchesFireEnableAndDisableAndStopCalls) {
  SceneObject& root = world.CreateObject("root");
  SceneObject& mid = world.CreateObject("mid", &root);
  SceneObject& leaf = world.CreateObject("leaf", &mid);
  Recorder& r = AddRecorder(leaf, "leaf");
  world.Step();
  Journal().clear();

  root.SetActive(false);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"leaf.OnDisable"}));
  // ActiveSelf is the object's own switch and stays on. ActiveInHierarchy also needs every
  // ancestor to be on.
  EXPECT_TRUE(leaf.ActiveSelf());
  EXPECT_FALSE(leaf.ActiveInHierarchy());
  int updates = r.updates;
  world.Step();
  EXPECT_EQ(r.updates, updates);

  mid.SetActive(false);  // still off through root: nothing fires
  root.SetActive(true);
  // The one entry is the earlier OnDisable. Turning root on changes nothing for leaf while mid is
  // off, so OnEnable comes only with the last switch in the chain.
  EXPECT_EQ(Journal().size(), 1u);
  mid.SetActive(true);
  EXPECT_EQ(Journal().back(), "leaf.OnEnable");
  world.Step();
  EXPECT_EQ(r.updates, updates + 1);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "leaf.Start"), 0);  // Start ran once, long ago
}

TEST_F(Lifecycle, DisabledComponentIsAwokenButNotEnabledOrStarted) {
  SceneObject& o = world.CreateObject("o");
  // Built and disabled before it is attached, because adding an enabled component would already
  // fire OnEnable. AttachComponent takes ownership and returns the base type, hence the cast.
  auto r = std::make_unique<Recorder>();
  r->label = "d";
  r->SetEnabled(false);
  Recorder& rec = static_cast<Recorder&>(o.AttachComponent(std::move(r)));
  EXPECT_EQ(Journal(), (std::vector<std::string>{"d.Awake"}));
  world.Step();
  EXPECT_EQ(rec.updates, 0);
  // Enabling fires OnEnable at once, and the Start held back so far runs in the next Step.
  rec.SetEnabled(true);
  EXPECT_EQ(Journal().back(), "d.OnEnable");
  world.Step();
  EXPECT_EQ(Journal().back(), "d.Start");
  EXPECT_EQ(rec.updates, 1);
  rec.SetEnabled(false);
  EXPECT_EQ(Journal().back(), "d.OnDisable");
}

TEST_F(Lifecycle, ActivationWalksDepthFirstInChildOrder) {
  SceneObject& root = world.CreateObject("root");
  // Keeps the tree off while it is filled, so that all Awake calls come from the single SetActive
  // below, parent first and each child's subtree before the next sibling.
  root.SetActive(false);
  SceneObject& a = world.CreateObject("a", &root);
  SceneObject& a1 = world.CreateObject("a1", &a);
  SceneObject& b = world.CreateObject("b", &root);
  AddRecorder(root, "root");
  AddRecorder(a, "a");
  AddRecorder(a1, "a1");
  AddRecorder(b, "b");
  root.SetActive(true);
  std::vector<std::string> awakes;
  // Keeps only the Awake entries, so the test does not depend on how the OnEnable entries fall
  // between them.
  for (auto& e : Journal())
    if (e.ends_with(".Awake")) awakes.push_back(e);
  EXPECT_EQ(awakes, (std::vector<std::string>{"root.Awake", "a.Awake", "a1.Awake", "b.Awake"}));
}

TEST_F(Lifecycle, DeferredDestroyKeepsObjectFindableUntilFrameEndThenRefsReadNone) {
  SceneObject& o = world.CreateObject("doomed");
  Recorder& r = AddRecorder(o, "x");
  // These refs turn false once their targets are gone. The plain references o and r dangle after
  // the destroying Step and must not be used then.
  Ref<SceneObject> ref(&o);
  Ref<Recorder> cref(&r);
  world.Step();
  struct Killer : Component {
    DP_COMPONENT(Killer)
    Ref<SceneObject> target;
    bool found_after_destroy = false;
    void Update() override {
      if (!target) return;
      GetWorld().Destroy(*target);
      // Destroy has only marked the object at this point, so a search in the same frame still
      // finds it.
      found_after_destroy = GetWorld().Find("doomed") != nullptr;
      // Makes later updates return early instead of destroying again.
      target = nullptr;
    }
  };
  auto& k = world.CreateObject("killer").AddComponent<Killer>();
  k.target = &o;
  world.Step();  // Killer starts this frame and destroys in its first Update
  EXPECT_TRUE(k.found_after_destroy);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(cref);
  EXPECT_EQ(world.Find("doomed"), nullptr);
  EXPECT_EQ(Journal().back(), "x.OnDestroy");
}

TEST_F(Lifecycle, DestroyImmediateRunsHooksInsideTheCallAndTakesChildren) {
  SceneObject& p = world.CreateObject("p");
  SceneObject& c = world.CreateObject("c", &p);
  AddRecorder(p, "p");
  AddRecorder(c, "c");
  Ref<SceneObject> child(&c);
  Journal().clear();
  world.DestroyImmediate(p);
  EXPECT_FALSE(child);
  // The whole subtree is disabled first, parent before child. Only then is it destroyed, child
  // before parent, so a parent's OnDestroy runs after those of its children.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "c.OnDestroy", "p.OnDestroy"}));
  EXPECT_TRUE(world.Roots().empty());
  // A step after the removal checks that the world does not go on calling the destroyed objects.
  world.Step();
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesTheObject) {
  SceneObject& o = world.CreateObject("o");
  Recorder& a = AddRecorder(o, "a");
  AddRecorder(o, "b");
  Ref<Recorder> ra(&a);
  world.Destroy(a);
  // Component destruction is deferred as well: the ref holds until the Step ends.
  EXPECT_TRUE(ra);
  world.Step();
  EXPECT_FALSE(ra);
  ASSERT_NE(o.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(o.GetComponent<Recorder>()->label, "b");
}

TEST_F(Lifecycle, DelayedDestroyWaitsForGameTime) {
  SceneObject& o = world.CreateObject("o");
  Ref<SceneObject> ref(&o);
  // The first frame is at time 0, so frame n is at (n - 1) / 60 s. The sixth is at about 0.083 s,
  // too early; the seventh reaches 0.1 s.
  world.Destroy(o, 0.1f);
  world.Run(6);  // frames at 0 .. 5/60 s
  EXPECT_TRUE(ref);
  world.Run(1);  // 6/60 = 0.1 s
  EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, ExceptionInAHookEndsOnlyThatCall) {
  struct Thrower : Component {
    DP_COMPONENT(Thrower)
    void Update() override { throw std::runtime_error("boom"); }
  };
  // Must exist before the Step to catch the message. The world catches the exception around the
  // single hook call and logs the component, hook, object and text, and the other object still
  // gets its update.
  ScopedLogCapture log;
  SceneObject& o = world.CreateObject("bad");
  o.AddComponent<Thrower>();
  Recorder& r = AddRecorder(world.CreateObject("good"), "g");
  world.Step();
  EXPECT_EQ(r.updates, 1);
  EXPECT_TRUE(log.Sink().Contains("exception in Thrower.Update on 'bad': boom"));
}

TEST_F(Lifecycle, ComponentLookupsMatchBasesInterfacesAndActiveFilters) {
  // Not a Component, so the lookup has to go by the dynamic type of each component. As a second
  // base of Derived it may sit at another address, which is why the expected pointer is cast
  // below.
  struct IThing {
    virtual ~IThing() = default;
  };
  struct Base : Component {
    DP_COMPONENT(Base)
  };
  struct Derived : Base, IThing {
    DP_COMPONENT(Derived)
  };
  SceneObject& root = world.CreateObject("root");
  SceneObject& off = world.CreateObject("off", &root);
  SceneObject& on = world.CreateObject("on", &root);
  off.SetActive(false);
  auto& hidden = off.AddComponent<Derived>();
  auto& shown = on.AddComponent<Derived>();

  EXPECT_EQ(on.GetComponent<Base>(), &shown);
  EXPECT_EQ(on.GetComponent<IThing>(), static_cast<IThing*>(&shown));
  EXPECT_EQ(root.GetComponent<Base>(), nullptr);
  // Searching below an object includes inactive ones by default, so the first child wins even
  // though it is off. The world-wide search at the end skips it and returns the shown one.
  EXPECT_EQ(root.GetComponentInChildren<Base>(), &hidden);
  EXPECT_EQ(root.GetComponentInChildren<Base>(Include::ActiveOnly), &shown);
  std::vector<IThing*> all;
  root.GetComponentsInChildren(all);
  EXPECT_EQ(all.size(), 2u);
  EXPECT_EQ(on.GetComponentInParent<Derived>(), &shown);
  EXPECT_EQ(world.FindObjectOfType<Base>(), &shown);
}

TEST_F(Lifecycle, FindByTypeNameGoesThroughTheRegistryAndMatchesDerivedTypes) {
  struct LookupBase : Component {
    DP_COMPONENT(LookupBase)
  };
  struct LookupDerived : LookupBase {
    DP_COMPONENT(LookupDerived)
  };
  TypeRegistry::Register<LookupBase>();
  TypeRegistry::Register<LookupDerived>();
  SceneObject& root = world.CreateObject("root");
  SceneObject& off = world.CreateObject("off", &root);
  off.SetActive(false);
  auto& hidden = off.AddComponent<LookupBase>();
  SceneObject& on = world.CreateObject("on", &root);
  auto& derived = on.AddComponent<LookupDerived>();

  EXPECT_EQ(world.FindObjectOfTypeName("LookupBase"), &derived);  // derived types count, inactive ones do not
  EXPECT_EQ(world.FindObjectOfTypeName("LookupBase", Include::Inactive), &hidden);
  EXPECT_EQ(world.FindObjectOfTypeName("LookupDerived", Include::Inactive), &derived);
  EXPECT_EQ(world.FindObjectOfTypeName("NoSuchType"), nullptr);
  SceneObject& stored = world.CreateTemplate("stored");
  stored.AddComponent<LookupDerived>();
  world.DestroyImmediate(derived);  // templates are never found either
  EXPECT_EQ(world.FindObjectOfTypeName("LookupDerived", Include::Inactive), nullptr);
}

TEST_F(Lifecycle, FindByNamePathAndTag) {
  SceneObject& ui = world.CreateObject("UI");
  SceneObject& panel = world.CreateObject("Panel", &ui);
  SceneObject& button = world.CreateObject("Button", &panel);
  SceneObject& hidden = world.CreateObject("Hidden", &panel);
  hidden.SetActive(false);
  button.SetTag("Level");
  SceneObject& second = world.CreateObject("Other");
  second.SetTag("Level");
  hidden.SetTag("Level");

  EXPECT_EQ(world.Find("Button"), &button);
  EXPECT_EQ(world.Find("UI/Panel/Button"), &button);
  // A path without a leading "/" may start at any depth, so "Panel/Button" matches below UI.
  EXPECT_EQ(world.Find("Panel/Button"), &button);
  EXPECT_EQ(world.Find("/Panel/Button"), nullptr);  // a leading "/" starts at the top level
  EXPECT_EQ(world.Find("Hidden"), nullptr);
  EXPECT_EQ(ui.FindByPath("Panel/Hidden"), &hidden);  // below an object, inactive ones count
  EXPECT_EQ(world.FindWithTag("Level"), &button);
  // Hidden carries the tag too but is left out, because tag searches skip inactive objects.
  EXPECT_EQ(world.FindAllWithTag("Level"), (std::vector<SceneObject*>{&button, &second}));
  EXPECT_EQ(button.Path(), "UI/Panel/Button");
  EXPECT_EQ(hidden.SiblingIndex(), 1);
}

TEST_F(Lifecycle, StoredTemplatesGetNoCallsAndNoSearches) {
  SceneObject& t = world.CreateTemplate("Template");
  Recorder& r = AddRecorder(t, "t");
  t.SetTag("Level");
  world.Step();
  EXPECT_TRUE(Journal().empty());
  EXPECT_EQ(r.updates, 0);
  EXPECT_EQ(world.Find("Template"), nullptr);
  EXPECT_EQ(world.FindWithTag("Level"), nullptr);
  // A template still has a valid id, although the world neither steps nor finds it.
  EXPECT_GT(t.GetInstanceID(), 0);
}

TEST_F(Lifecycle, ReparentingKeepsWorldPlacementOrLocalValues) {
  SceneObject& a = world.CreateObject("a");
  a.GetTransform().SetPosition({10, 0, 0});
  a.GetTransform().SetLocalScale({2, 2, 2});
  SceneObject& b = world.CreateObject("b");
  b.GetTransform().SetPosition({1, 2, 3});
  // By default the world placement is kept and the local values are recomputed: x becomes (1 - 10)
  // / 2 = -4.5, and a local scale of 0.5 under a scale of 2 still gives 1.
  b.SetParent(&a);
  EXPECT_NEAR(b.GetTransform().Position().x, 1.0f, 1e-5f);
  EXPECT_NEAR(b.GetTransform().LocalPosition().x, -4.5f, 1e-5f);
  EXPECT_NEAR(b.GetTransform().LossyScale().x, 1.0f, 1e-5f);
  SceneObject& c = world.CreateObject("c");
  c.GetTransform().SetPosition({1, 0, 0});
  // With false the local values are kept and the world placement moves: 10 + 2 * 1 = 12.
  c.SetParent(&a, false);
  EXPECT_NEAR(c.GetTransform().Position().x, 12.0f, 1e-5f);

  ScopedLogCapture log;
  // b already sits below a, so the call is refused: a stays at the top level and one line is
  // logged.
  a.SetParent(&b);  // would make a cycle
  EXPECT_EQ(a.Parent(), nullptr);
  EXPECT_EQ(log.Sink().Lines().size(), 1u);
}

TEST_F(Lifecycle, ReparentingUnderInactiveParentDisables) {
  SceneObject& off = world.CreateObject("off");
  off.SetActive(false);
  SceneObject& o = world.CreateObject("o");
  AddRecorder(o, "o");
  Journal().clear();
  // Moving below an inactive parent acts like switching the object off, and OnDisable fires inside
  // the call.
  o.SetParent(&off);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"o.OnDisable"}));
}

}  // namespace
