// Trigger-entered and contact-begun callbacks: once per new pair, after the step, safe against
// what the callbacks themselves switch off or destroy.
#include <algorithm>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/physics/SphereCollider.h"
#include "PhysicsScene.h"

namespace physics_test {
namespace {

// Polls the recorder in Update, as the level processor polls the disc's flags.
struct Poller final : Component {
  DP_COMPONENT(Poller)
  Recorder* rec = nullptr;
  size_t seen_in_update = 0;
  void Update() override { seen_in_update = rec->triggers.size(); }
};

// Measures the disc with a sphere it adds and removes again in Start.
struct Probe final : Component {
  DP_COMPONENT(Probe)
  float radius = 0.0f;
  void Start() override {
    auto& sphere = GetSceneObject().AddComponent<SphereCollider>();
    sphere.SetTrigger(true);
    radius = sphere.Radius();
    GetWorld().DestroyImmediate(sphere);
  }
};

// A disc slid along +z over the ground, with a recorder on it.
struct SlidingDisc : PhysicsScene {
  SceneObject* ground = nullptr;
  SceneObject* disc = nullptr;
  RigidBody* rb = nullptr;
  Recorder* rec = nullptr;
  void FrictionOff() {
    ground->GetComponent<BoxCollider>()->SetMaterial({0.0f, 0.0f});
    disc->GetComponent<CylinderCollider>()->SetMaterial({0.0f, 0.0f});
  }
  explicit SlidingDisc(float speed = 3.0f, glm::vec3 at = {0.0f, 0.05f, 0.0f}) {
    ground = &Ground();
    disc = &Disc("Disc", at);
    rb = disc->GetComponent<RigidBody>();
    rec = &disc->AddComponent<Recorder>();
    rec->counter = &counter;
    rb->SetVelocity({0.0f, 0.0f, speed});
  }
};

TEST(TriggerCallbacks, ADiscEnteringATriggerFiresOnceOnEachSide) {
  SlidingDisc s;
  SceneObject& gate = s.Box("Gate", {0.0f, 0.5f, 0.6f}, {2.0f, 1.0f, 0.6f}, true);
  auto& gate_rec = gate.AddComponent<Recorder>();
  s.StepPhysics(60);  // slides into the gate and stops inside it
  EXPECT_EQ(s.rec->triggers, std::vector<std::string>{"Gate"});
  EXPECT_EQ(gate_rec.triggers, std::vector<std::string>{"Disc"});
  EXPECT_TRUE(s.rec->contacts.size() == 1 && s.rec->contacts[0].other == "Ground") << "the trigger pushes nothing";
  EXPECT_GT(s.disc->GetTransform().Position().z, 0.3f);
}

TEST(TriggerCallbacks, CallbacksArriveAfterTheStepAndBeforeTheNextUpdate) {
  SlidingDisc s;
  s.Box("Gate", {0.0f, 0.5f, 0.3f}, {2.0f, 1.0f, 0.2f}, true);
  auto& poller = s.disc->AddComponent<Poller>();
  poller.rec = s.rec;
  for (int i = 0; i < 120 && s.rec->triggers.empty(); ++i) s.world.Step();
  ASSERT_EQ(s.rec->triggers.size(), 1u);
  EXPECT_EQ(poller.seen_in_update, 1u) << "the frame that stepped polled the flag";
}

// Two discs over one coin in one step collect it once.
TEST(TriggerCallbacks, ACoinSwitchedOffByTheFirstCallbackIsNotCollectedAgain) {
  enum class Collect { Deactivate, DestroyImmediate };
  for (Collect how : {Collect::Deactivate, Collect::DestroyImmediate}) {
    SCOPED_TRACE(static_cast<int>(how));
    PhysicsScene s;
    s.Ground();
    SceneObject& coin = s.Box("Coin", {0.0f, 0.2f, 0.0f}, {1.5f, 0.4f, 0.3f}, true);
    auto& coin_rec = coin.AddComponent<Recorder>();
    int collected = 0;
    for (float x : {-0.4f, 0.4f}) {
      SceneObject& d = s.Disc(x < 0 ? "Left" : "Right", {x, 0.05f, -0.6f});
      d.GetComponent<RigidBody>()->SetVelocity({0.0f, 0.0f, 4.0f});
      auto& rec = d.AddComponent<Recorder>();
      rec.on_trigger = [&, how](Collider& other) {
        ++collected;
        if (how == Collect::Deactivate) other.GetSceneObject().SetActive(false);
        else s.world.DestroyImmediate(other.GetSceneObject());
      };
    }
    s.StepPhysics(40);
    EXPECT_EQ(collected, 1);
    if (how == Collect::Deactivate) {
      // The coin entered physics first, so its side of the first pair came before the disc's;
      // the second pair was dropped whole.
      EXPECT_EQ(coin_rec.triggers.size(), 1u);
      EXPECT_FALSE(coin.ActiveSelf());
    }
  }
}

// 3.4's probe: a sphere added to the disc, read, and removed before any step.
TEST(TriggerCallbacks, AColliderAddedAndRemovedBeforeAStepNeverCalls) {
  SlidingDisc s(0.0f);
  s.Box("Gate", {0.0f, 0.5f, 0.0f}, {2.0f, 1.0f, 2.0f}, true);  // the disc sits inside it
  auto& gate_rec = s.world.Find("Gate")->AddComponent<Recorder>();
  s.StepPhysics(2);
  ASSERT_EQ(gate_rec.triggers.size(), 1u);

  auto& probe = s.disc->AddComponent<Probe>();
  s.StepPhysics(10);
  EXPECT_FLOAT_EQ(probe.radius, 0.25f);
  EXPECT_EQ(gate_rec.triggers.size(), 1u);
  EXPECT_EQ(s.rec->triggers.size(), 1u);
  EXPECT_EQ(s.rec->contacts.size(), 1u);  // the ground, once
  EXPECT_NEAR(s.disc->GetTransform().Position().y, 0.05f, 0.01f) << "the disc kept its own shape";
}

TEST(TriggerCallbacks, AMovedStaticTriggerReachesPhysics) {
  PhysicsScene s;
  s.Ground();
  SceneObject& disc = s.Disc("Disc", {0.0f, 0.05f, 0.0f});
  auto& rec = disc.AddComponent<Recorder>();
  SceneObject& post = s.Box("GoalPost", {0.0f, 0.5f, 3.0f}, {1.0f, 1.0f, 0.2f}, true);
  s.StepPhysics(40);
  ASSERT_TRUE(disc.GetComponent<RigidBody>()->IsSleeping());
  // The post drifts over the resting disc by its transform, a little every frame.
  for (int i = 0; i < 200 && rec.triggers.empty(); ++i) {
    post.GetTransform().Translate({0.0f, 0.0f, -0.05f}, Space::World);
    s.world.Step();
  }
  EXPECT_EQ(rec.triggers, std::vector<std::string>{"GoalPost"});
}

// Bullet keeps contacts a little before surfaces meet; passing close by is not touching.
TEST(TriggerCallbacks, PassingCloseByFiresNothing) {
  SlidingDisc s(3.0f);
  // Both 4 mm to the side of the disc's path (its rim is at x = ±0.25).
  s.Box("Gate", {0.254f + 0.25f, 0.5f, 0.8f}, {0.5f, 1.0f, 0.4f}, true);
  s.Box("Rail", {-0.254f - 0.25f, 0.5f, 0.8f}, {0.5f, 1.0f, 2.0f});
  s.StepPhysics(60);
  EXPECT_TRUE(s.rec->triggers.empty());
  ASSERT_EQ(s.rec->contacts.size(), 1u);
  EXPECT_EQ(s.rec->contacts[0].other, "Ground");
  EXPECT_GT(s.disc->GetTransform().Position().z, 0.6f) << "it went past them";
}

TEST(TriggerCallbacks, ReenteringAfterLeavingFiresAgain) {
  SlidingDisc s(0.0f);
  s.Box("Gate", {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, true);
  s.StepPhysics(2);
  ASSERT_EQ(s.rec->triggers.size(), 1u);
  s.disc->GetTransform().SetPosition({0.0f, 0.05f, 3.0f});
  s.StepPhysics(3);
  s.disc->GetTransform().SetPosition({0.0f, 0.05f, 0.0f});
  s.StepPhysics(3);
  EXPECT_EQ(s.rec->triggers.size(), 2u);
}

// Triggers carried by bodies: a sensor on a child of a dynamic body, and a kinematic body's own
// trigger, each passing over static colliders.
TEST(TriggerCallbacks, TriggersCarriedByBodiesFireOnStaticColliders) {
  SlidingDisc s(3.0f);
  SceneObject& sensor = s.world.CreateObject("Sensor", s.disc);
  auto& sphere = sensor.AddComponent<SphereCollider>();
  sphere.SetRadius(0.5f);
  sphere.SetTrigger(true);
  s.Box("Post", {0.0f, 0.5f, 1.0f}, {2.0f, 1.0f, 0.2f}, true);
  s.Box("Kerb", {0.45f, 0.1f, 0.4f}, {0.2f, 0.2f, 0.2f});  // solid, beside the path, in the sensor's reach
  SceneObject& mover = s.world.CreateObject("Mover");
  mover.GetTransform().SetPosition({3.0f, 0.5f, -1.0f});
  auto& mover_box = mover.AddComponent<BoxCollider>();
  mover_box.SetSize({0.3f, 0.3f, 0.3f});
  mover_box.SetTrigger(true);
  auto& mover_rb = mover.AddComponent<RigidBody>();
  mover_rb.SetKinematic(true);
  auto& mover_rec = mover.AddComponent<Recorder>();
  s.Box("Gate", {3.0f, 0.5f, 1.0f}, {1.0f, 1.0f, 0.2f}, true);
  auto& hook = mover.AddComponent<FixedHook>();
  hook.fn = [&] { mover_rb.MovePosition(mover_rb.Position() + glm::vec3(0.0f, 0.0f, 0.05f)); };
  s.StepPhysics(60);
  EXPECT_EQ(sphere.AttachedRigidBody(), s.rb);
  // The disc's own object hears its sensor (the ground it lies on, the kerb, the post), and its
  // cylinder entering the post: one call per pair of colliders.
  std::vector<std::string> heard = s.rec->triggers;
  std::sort(heard.begin(), heard.end());
  EXPECT_EQ(heard, (std::vector<std::string>{"Ground", "Kerb", "Post", "Post"}));
  ASSERT_EQ(s.rec->contacts.size(), 1u) << "and only the ground touches the disc itself";
  EXPECT_EQ(mover_rec.triggers, std::vector<std::string>{"Gate"});
  EXPECT_NEAR(s.disc->GetTransform().Position().y, 0.05f, 0.01f) << "the sensor pushes nothing";
  // The sensor is found where the disc is now.
  std::vector<Collider*> found;
  s.physics.OverlapSphere(s.disc->GetTransform().Position(), 0.01f, found);
  EXPECT_NE(std::find(found.begin(), found.end(), &sphere), found.end());
}

// A trigger on a switched-off-and-on object is a new pair.
TEST(TriggerCallbacks, ATriggerReactivatedOverABodyFiresAgain) {
  SlidingDisc s(0.0f);
  SceneObject& coin = s.Box("Coin", {0.0f, 0.2f, 0.0f}, {1.0f, 0.4f, 1.0f}, true);
  s.StepPhysics(2);
  ASSERT_EQ(s.rec->triggers.size(), 1u);
  coin.SetActive(false);
  coin.SetActive(true);  // the pool hands it out again in the same frame
  s.StepPhysics(2);
  EXPECT_EQ(s.rec->triggers.size(), 2u);
}

// ---- Contacts ----

TEST(ContactCallbacks, HittingAStaticBoxFiresOnceWithAPointOnTheBox) {
  SlidingDisc s(4.0f);
  SceneObject& wall = s.Box("Wall", {0.0f, 0.5f, 1.05f}, {4.0f, 1.0f, 0.1f});  // face at z = 1
  auto& wall_rec = wall.AddComponent<Recorder>();
  wall_rec.counter = &s.counter;
  s.StepPhysics(80);  // hits, stops against it, rests there
  ASSERT_EQ(s.rec->contacts.size(), 2u);
  EXPECT_EQ(s.rec->contacts[0].other, "Ground");
  const ContactRecord& hit = s.rec->contacts[1];
  EXPECT_EQ(hit.other, "Wall");
  EXPECT_FALSE(hit.other_has_body);
  EXPECT_NEAR(hit.point.z, 1.0f, 0.01f) << "on the wall's face";
  EXPECT_LE(std::abs(hit.point.x), 0.26f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f) << "from the wall towards the disc";
  // The velocity at the time of the report is the one after the step's solve: no longer into
  // the wall (the wall does not bounce).
  EXPECT_LT(hit.own_velocity.z, 0.5f);
  EXPECT_EQ(hit.relative_velocity, hit.own_velocity);
  ASSERT_EQ(wall_rec.contacts.size(), 1u);
  EXPECT_EQ(wall_rec.contacts[0].other, "Disc");
  EXPECT_TRUE(wall_rec.contacts[0].other_has_body);
  EXPECT_NEAR(wall_rec.contacts[0].normal.z, 1.0f, 1e-3f);
  EXPECT_EQ(wall_rec.contacts[0].step, hit.step);
}

// The solver stops a slow disc just at the wall's face; that is a touch, once.
TEST(ContactCallbacks, ASlowNudgeIntoAWallStillBeginsAContact) {
  for (float speed : {0.05f, 0.3f, 1.0f}) {
    SCOPED_TRACE(speed);
    SlidingDisc s(0.0f, {0.0f, 0.05f, 0.7f});
    s.FrictionOff();
    // Below 0.1 m/s a disc may fall asleep on the way (the default threshold); this one must arrive.
    s.rb->SetSleepThreshold(0.0f);
    s.Box("Wall", {0.0f, 0.5f, 1.05f}, {4.0f, 1.0f, 0.1f});
    s.StepPhysics(2);
    s.rb->SetVelocity({0.0f, 0.0f, speed});
    s.StepPhysics(static_cast<int>(0.2f / speed / 0.02f) + 40);
    int hits = 0;
    for (const ContactRecord& r : s.rec->contacts) hits += r.other == "Wall";
    EXPECT_EQ(hits, 1);
  }
}

TEST(ContactCallbacks, ADiscHittingAnotherWakesItAndBothAreCalled) {
  SlidingDisc s(3.0f);
  SceneObject& other = s.Disc("Other", {0.0f, 0.05f, 1.0f});
  auto& other_rec = other.AddComponent<Recorder>();
  s.StepPhysics(60);
  ASSERT_GE(s.rec->contacts.size(), 2u);
  EXPECT_EQ(s.rec->contacts[1].other, "Other");
  EXPECT_TRUE(s.rec->contacts[1].other_has_body);
  EXPECT_GT(other.GetTransform().Position().z, 1.05f) << "the other disc was pushed";
  int hits = 0;
  for (const ContactRecord& r : other_rec.contacts) hits += r.other == "Disc";
  EXPECT_EQ(hits, 1);
}

TEST(ContactCallbacks, DestroyingTheOtherObjectInsideTheCallbackIsSafe) {
  SlidingDisc s(4.0f);
  s.Box("Bomb", {0.0f, 0.5f, 1.05f}, {4.0f, 1.0f, 0.1f});
  s.world.Find("Bomb")->AddComponent<Recorder>();
  int bombs = 0;
  s.rec->on_collision = [&](const Collision& c) {
    if (c.object->GetName() != "Bomb") return;
    ++bombs;
    s.world.DestroyImmediate(*c.object);
  };
  s.StepPhysics(60);
  EXPECT_EQ(bombs, 1);
  EXPECT_EQ(s.world.Find("Bomb"), nullptr);
  s.rb->SetVelocity({0.0f, 0.0f, 3.0f});
  s.StepPhysics(20);
  EXPECT_GT(s.disc->GetTransform().Position().z, 1.2f) << "nothing left in the way";
}

TEST(ContactCallbacks, AnExceptionEndsOnlyThatCallback) {
  SlidingDisc s(4.0f);
  s.Box("Wall", {0.0f, 0.5f, 1.05f}, {4.0f, 1.0f, 0.1f});
  auto& second = s.disc->AddComponent<Recorder>();
  s.rec->on_collision = [](const Collision&) { throw std::runtime_error("boom"); };
  ScopedLogCapture log;
  s.StepPhysics(60);
  EXPECT_EQ(second.contacts.size(), 2u) << "the other component on the disc was still called";
  EXPECT_TRUE(log.Sink().Contains("exception in Recorder.OnCollisionEnter on 'Disc': boom"));
}

TEST(ContactCallbacks, DisabledComponentsAreNotCalled) {
  SlidingDisc s(4.0f);
  s.Box("Wall", {0.0f, 0.5f, 1.05f}, {4.0f, 1.0f, 0.1f});
  s.rec->SetEnabled(false);
  s.StepPhysics(60);
  EXPECT_TRUE(s.rec->contacts.empty());
}

// A collider on a child object reports to its own object and to the body's.
TEST(ContactCallbacks, ChildCollidersOfABodyReportToBothObjects) {
  PhysicsScene s;
  s.Ground();
  SceneObject& body = s.world.CreateObject("Body");
  body.GetTransform().SetPosition({0.0f, 0.3f, 0.0f});
  auto& rb = body.AddComponent<RigidBody>();
  auto& body_rec = body.AddComponent<Recorder>();
  SceneObject& foot = s.world.CreateObject("Foot", &body);
  foot.GetTransform().SetLocalPosition({0.0f, -0.2f, 0.0f});
  foot.AddComponent<BoxCollider>().SetSize({0.4f, 0.2f, 0.4f});
  auto& foot_rec = foot.AddComponent<Recorder>();
  s.StepPhysics(30);
  EXPECT_EQ(rb.GetSceneObject().GetComponent<RigidBody>(), &rb);
  EXPECT_EQ(foot.GetComponent<BoxCollider>()->AttachedRigidBody(), &rb);
  ASSERT_EQ(body_rec.contacts.size(), 1u);
  ASSERT_EQ(foot_rec.contacts.size(), 1u);
  EXPECT_EQ(body_rec.contacts[0].other, "Ground");
  EXPECT_NEAR(body.GetTransform().Position().y, 0.3f, 0.01f) << "resting on its foot";
}

}  // namespace
}  // namespace physics_test
