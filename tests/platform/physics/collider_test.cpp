// Colliders: closest points, world bounds, the auto-sized sphere, membership in physics,
// authored fields (registry, cloning) and bad sizes.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshBounds.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/SphereCollider.h"
#include "PhysicsScene.h"

namespace physics_test {
namespace {

// The tolerance applies to each axis on its own, not to the distance between the points. EXPECT
// rather than ASSERT lets one call report all three axes when several are off.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tol) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

// Each shape at (1, 2, 3), turned 90° about y (local +x points along world -z).
TEST(ColliderGeometry, ClosestPointOutsideLiesOnTheSurfaceAndInsideIsThePointItself) {
  // One shape per entry: add attaches the collider, and the three points are in world space. The
  // name labels both the object and the failure trace.
  struct Case {
    const char* name;
    std::function<void(SceneObject&)> add;
    glm::vec3 outside;   // world point
    glm::vec3 expected;  // its closest point
    glm::vec3 inside;
  };
  const glm::vec3 o(1.0f, 2.0f, 3.0f);
  // The quarter turn swaps a shape's x and z sizes in the world. The box of size (2, 1, 4) has
  // world half extents (2, 0.5, 1), so the offset (5, 0.2, 0.5) is clamped in x alone and gives
  // (2, 0.2, 0.5). The plane's 4 m side runs along world z, which keeps z = 1.5 within it, and its
  // "inside" point lies 0.1 below the surface.
  const Case cases[] = {
      {"box", [](SceneObject& s) { s.AddComponent<BoxCollider>().SetSize({2.0f, 1.0f, 4.0f}); },
       o + glm::vec3(5.0f, 0.2f, 0.5f), o + glm::vec3(2.0f, 0.2f, 0.5f), o + glm::vec3(1.9f, 0.4f, -0.9f)},
      {"sphere", [](SceneObject& s) { s.AddComponent<SphereCollider>().SetRadius(0.5f); },
       o + glm::vec3(0.0f, 3.0f, 0.0f), o + glm::vec3(0.0f, 0.5f, 0.0f), o + glm::vec3(0.2f, 0.2f, 0.2f)},
      {"capsule along x (world z)",
       [](SceneObject& s) {
         // Local x lies along world z here, so a point 2 m off in world x comes back at the 0.5
         // radius with its z of -0.5 unchanged.
         auto& c = s.AddComponent<CapsuleCollider>();
         c.SetRadius(0.5f);
         c.SetHeight(3.0f);
         c.SetDirection(Axis::X);
       },
       o + glm::vec3(2.0f, 0.0f, -0.5f), o + glm::vec3(0.5f, 0.0f, -0.5f), o + glm::vec3(0.0f, 0.3f, -1.2f)},
      {"cylinder", [](SceneObject& s) {
         // The outside point is beyond both the side and the top, so the closest point is on the
         // rim: radius 0.25 and half the height, 0.05.
         auto& c = s.AddComponent<CylinderCollider>();
         c.SetRadius(0.25f);
         c.SetHeight(0.1f);
       },
       o + glm::vec3(3.0f, 1.0f, 0.0f), o + glm::vec3(0.25f, 0.05f, 0.0f), o + glm::vec3(0.1f, -0.04f, 0.1f)},
      {"plane", [](SceneObject& s) { s.AddComponent<PlaneCollider>().SetSize({4.0f, 2.0f}); },
       o + glm::vec3(0.5f, 1.0f, 0.5f), o + glm::vec3(0.5f, 0.0f, 0.5f), o + glm::vec3(0.5f, -0.1f, 1.5f)},
      {"convex mesh", [](SceneObject& s) {
         // The corners form a 2 m cube, yet the expected top is 1.005: the hull's surface sits 5
         // mm outside its vertices. The 2e-3 tolerance below is tight enough to tell that from
         // 1.0.
         s.AddComponent<MeshCollider>().SetVertices({{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1},
                                                     {-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}, {1, 1, 1}});
       },
       o + glm::vec3(0.0f, 4.0f, 0.0f), o + glm::vec3(0.0f, 1.005f, 0.0f), o + glm::vec3(0.5f, 0.5f, 0.5f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene s;
    SceneObject& obj = s.world.CreateObject(c.name);
    obj.GetTransform().SetPosition(o);
    obj.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    c.add(obj);
    // Looking the collider up by its base class sends every shape through the same interface.
    Collider& col = *obj.GetComponent<Collider>();
    ExpectNear(col.ClosestPoint(c.outside), c.expected, 2e-3f);
    // The comparison is exact on purpose: an inside point must come back unchanged, and one
    // rebuilt through the object's rotation could differ in its last bits.
    EXPECT_EQ(col.ClosestPoint(c.inside), c.inside) << "exactly the point";
  }
}

TEST(ColliderGeometry, WorldBoundsFollowRotationScaleAndCentre) {
  PhysicsScene s;
  SceneObject& obj = s.world.CreateObject("Box");
  obj.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
  obj.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
  obj.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
  auto& box = obj.AddComponent<BoxCollider>();
  box.SetSize({2.0f, 1.0f, 4.0f});
  box.SetCenter({0.5f, 0.0f, 0.0f});  // 1 m along world -z after scale and turn
  Bounds b = box.WorldBounds();
  // The local centre offset of 0.5 is doubled by the scale and turned onto -z, which moves z from
  // 3 to 2.
  ExpectNear(b.center, {1.0f, 2.0f, 2.0f}, 1e-5f);
  // Half the size is (1, 0.5, 2), the scale makes it (2, 1, 4), and the turn swaps x and z to give
  // (4, 1, 2).
  ExpectNear(b.extents, {4.0f, 1.0f, 2.0f}, 1e-5f);
  // The local bounds leave scale and rotation out.
  Bounds local = box.LocalBounds();
  ExpectNear(local.center, {0.5f, 0.0f, 0.0f}, 1e-6f);
  ExpectNear(local.extents, {1.0f, 0.5f, 2.0f}, 1e-6f);
  // A scaled sphere uses its largest scale.
  SceneObject& ball = s.world.CreateObject("Ball");
  // The scale differs on each axis, so the expected 0.5 * 3 = 1.5 on all axes can only come from
  // the largest one.
  ball.GetTransform().SetLocalScale({1.0f, 3.0f, 2.0f});
  ball.AddComponent<SphereCollider>().SetRadius(0.5f);
  ExpectNear(ball.GetComponent<Collider>()->WorldBounds().extents, glm::vec3(1.5f), 1e-6f);
}

// The disc measures its radius with a sphere it adds at run time.
TEST(SphereAutoSize, RadiusIsTheLargestLocalHalfExtent) {
  PhysicsScene s;
  // With a mesh: the mesh's bounds, no scale applied.
  SetMeshBoundsProvider([](const SceneObject& o) -> std::optional<Bounds> {
    // The provider is asked about any object, so it answers by name. Returning nullopt sends
    // "Disc" and "Bare" on to the later sources of a size.
    if (o.GetName() != "Meshed") return std::nullopt;
    return Bounds{{0.0f, 0.02f, 0.0f}, {0.3f, 0.04f, 0.3f}};
  });
  SceneObject& meshed = s.world.CreateObject("Meshed");
  meshed.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
  auto& a = meshed.AddComponent<SphereCollider>();
  // The largest half extent is 0.3. Applying the object's scale of 2 would give 0.6, and the scale
  // would then count twice in the world.
  EXPECT_FLOAT_EQ(a.Radius(), 0.3f);
  ExpectNear(a.Center(), {0.0f, 0.02f, 0.0f}, 1e-7f);
  // Without a mesh: the object's other colliders.
  SceneObject& disc = s.Disc("Disc", {0.0f, 0.0f, 0.0f});
  // The scale of 3 is there to show that colliders are measured unscaled too: 0.25, not 0.75.
  disc.GetTransform().SetLocalScale({3.0f, 3.0f, 3.0f});
  EXPECT_FLOAT_EQ(disc.AddComponent<SphereCollider>().Radius(), 0.25f);
  // Without either: the default sphere.
  SceneObject& bare = s.world.CreateObject("Bare");
  auto& c = bare.AddComponent<SphereCollider>();
  EXPECT_FLOAT_EQ(c.Radius(), 0.5f);
  EXPECT_EQ(c.Center(), glm::vec3(0.0f));
  // A copy keeps the authored radius instead of measuring.
  a.SetRadius(1.5f);
  SceneObject& copy = s.world.Instantiate(meshed);
  EXPECT_FLOAT_EQ(copy.GetComponent<SphereCollider>()->Radius(), 1.5f);
  // The provider is global and outlives this scene, so it is cleared before other tests run. The
  // checks above are all EXPECTs, so a failed one still gets here.
  SetMeshBoundsProvider(nullptr);
}

TEST(ColliderMembership, EnableSwitchAndActivityDecideWhoIsInPhysics) {
  PhysicsScene s;
  SceneObject& parent = s.world.CreateObject("Parent");
  SceneObject& child = s.world.CreateObject("Child", &parent);
  auto& box = child.AddComponent<BoxCollider>();
  EXPECT_TRUE(box.InPhysics());
  box.SetEnabled(false);
  EXPECT_FALSE(box.InPhysics());
  box.SetEnabled(true);
  // Only the parent is switched off. The box itself stays enabled, so membership depends on the
  // whole chain of parents as well as the collider's own switch.
  parent.SetActive(false);
  EXPECT_FALSE(box.InPhysics()) << "leaving the active hierarchy takes it out";
  parent.SetActive(true);
  EXPECT_TRUE(box.InPhysics());
  // After leaving and rejoining twice the box must be counted once, not once per entry.
  EXPECT_EQ(s.physics.ColliderCount(), 1u);
  // Destroying the parent takes the child with it, and the count drops without a step in between.
  s.world.DestroyImmediate(parent);
  EXPECT_EQ(s.physics.ColliderCount(), 0u);
}

TEST(ColliderMembership, SizeScaleAndLayerChangesReachPhysics) {
  PhysicsScene s;
  SceneObject& ball = s.world.CreateObject("Ball");
  auto& sphere = ball.AddComponent<SphereCollider>();
  sphere.SetRadius(0.5f);
  // With its 0.01 radius the probe covers x from 0.89 to 0.91: outside a ball of radius 0.5,
  // inside one of radius 1.
  const glm::vec3 probe(0.9f, 0.0f, 0.0f);
  EXPECT_FALSE(s.physics.CheckSphere(probe, 0.01f));
  sphere.SetRadius(1.0f);
  EXPECT_TRUE(s.physics.CheckSphere(probe, 0.01f)) << "a setter reaches the next query";
  // The radius goes back to 0.5 first, so only the scale (0.5 * 2 = 1) can explain the next hit.
  sphere.SetRadius(0.5f);
  ball.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
  s.StepPhysics(1);
  EXPECT_TRUE(s.physics.CheckSphere(probe, 0.01f)) << "a scale change reaches the next step";
  ball.SetLayer(7);
  s.StepPhysics(1);
  EXPECT_TRUE(s.physics.CheckSphere(probe, 0.01f, LayerBit(7)));
  // The old layer must stop matching: the collider moves to layer 7 rather than being on both.
  EXPECT_FALSE(s.physics.CheckSphere(probe, 0.01f, LayerBit(0)));
}

TEST(ColliderMembership, CollidersJoinAndLeaveABody) {
  PhysicsScene s;
  SceneObject& obj = s.world.CreateObject("Thing");
  auto& box = obj.AddComponent<BoxCollider>();
  EXPECT_EQ(box.AttachedRigidBody(), nullptr);
  auto& rb = obj.AddComponent<RigidBody>();
  s.StepPhysics(1);
  EXPECT_EQ(box.AttachedRigidBody(), &rb);
  // Disabling the body must detach the collider but not remove it from physics.
  rb.SetEnabled(false);
  s.StepPhysics(1);
  EXPECT_EQ(box.AttachedRigidBody(), nullptr);
  EXPECT_TRUE(box.InPhysics()) << "it stays, as a static collider";
  // Taken after the body is gone, so any later change would mean the object is still being
  // simulated. A static collider does not move at all, hence the exact comparison.
  const float y = obj.GetTransform().Position().y;
  s.StepPhysics(5);
  EXPECT_EQ(obj.GetTransform().Position().y, y);
}

// A physics world added after the scene was built takes in what is already there.
TEST(ColliderMembership, APhysicsWorldAddedLaterAdoptsTheScene) {
  // A bare World is used instead of PhysicsScene because the objects have to exist, and the world
  // has to step, before physics joins.
  World world;
  SceneObject& ball = world.CreateObject("Ball");
  ball.AddComponent<SphereCollider>();
  ball.AddComponent<RigidBody>();
  world.Step();
  PhysicsWorld physics;
  world.AddSystem(physics);
  // The loop waits for the counter instead of calling Step five times, so it does not assume that
  // each call advances the counter by one.
  StepCounter counter;
  world.AddSystem(counter);
  while (counter.steps < 5) world.Step();
  EXPECT_EQ(physics.BodyCount(), 1u);
  // Falling shows that the adopted body is really simulated, not just counted.
  EXPECT_LT(ball.GetTransform().Position().y, 0.0f);
  world.RemoveSystem(physics);
}

TEST(ColliderFields, RegistryCreatesEveryTypeAndCloningCopiesFields) {
  // Must come before the loop, which creates the types by name.
  RegisterPhysicsTypes();
  for (const char* name : {"RigidBody", "BoxCollider", "SphereCollider", "CapsuleCollider", "CylinderCollider",
                           "PlaneCollider", "MeshCollider"}) {
    auto c = TypeRegistry::Create(name);
    // ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(c, nullptr) << name;
    EXPECT_STREQ(c->TypeName(), name);
  }
  PhysicsScene s;
  s.Ground();
  SceneObject& tmpl = s.world.CreateTemplate("DiscTemplate");
  auto& cyl = tmpl.AddComponent<CylinderCollider>();
  cyl.SetRadius(0.3f);
  cyl.SetHeight(0.08f);
  cyl.SetMaterial({0.2f, 0.5f});
  auto& rb = tmpl.AddComponent<RigidBody>();
  rb.SetMass(3.0f);
  rb.SetSleepThreshold(1.0f);
  // The y flag differs from x and z, so a copy that spread one flag over all axes would fail.
  rb.SetFreezeRotation(true, false, true);
  EXPECT_EQ(s.physics.BodyCount(), 0u) << "templates are not simulated";
  // 0.04 is half the 0.08 height, which puts the underside at y = 0. glm's quaternion constructor
  // takes w first, so this is no rotation.
  SceneObject& a = s.world.Instantiate(tmpl, {0.0f, 0.04f, 0.0f}, glm::quat(1, 0, 0, 0));
  SceneObject& b = s.world.Instantiate(tmpl, {2.0f, 0.04f, 0.0f}, glm::quat(1, 0, 0, 0));
  auto* ca = a.GetComponent<CylinderCollider>();
  auto* ra = a.GetComponent<RigidBody>();
  EXPECT_FLOAT_EQ(ca->Radius(), 0.3f);
  EXPECT_FLOAT_EQ(ca->Height(), 0.08f);
  EXPECT_EQ(ca->Material(), (PhysicsMaterial{0.2f, 0.5f}));
  EXPECT_FLOAT_EQ(ra->Mass(), 3.0f);
  EXPECT_FLOAT_EQ(ra->SleepThreshold(), 1.0f);
  EXPECT_TRUE(ra->FreezeRotationX() && !ra->FreezeRotationY() && ra->FreezeRotationZ());
  EXPECT_EQ(s.physics.BodyCount(), 2u);
  // Only the first copy is pushed. If the two shared a body, the second would move along z as
  // well.
  ra->SetVelocity({0.0f, 0.0f, 2.0f});
  s.StepPhysics(5);
  EXPECT_GT(a.GetTransform().Position().z, 0.05f);
  EXPECT_NEAR(b.GetTransform().Position().z, 0.0f, 1e-4f) << "each copy has its own body";
}

TEST(ColliderBadInput, InvalidSizesAreReportedAndReplaced) {
  PhysicsScene s;
  SceneObject& obj = s.world.CreateObject("Crate");
  auto& box = obj.AddComponent<BoxCollider>();
  auto& sphere = obj.AddComponent<SphereCollider>();
  // Capturing starts after the colliders are added, so only the setters' messages are looked at.
  ScopedLogCapture log;
  // A bad size is refused as a whole: the valid 1.0 components are not taken either, and the box
  // keeps its earlier size. The material below is repaired field by field instead, friction going
  // to 0.6 and bounciness to the nearest limit, 1.
  box.SetSize({1.0f, -2.0f, 1.0f});
  sphere.SetRadius(NAN);
  box.SetMaterial({-1.0f, 2.0f});
  EXPECT_TRUE(log.Sink().Contains("BoxCollider.Size on 'Crate': (1, -2, 1) is not valid; using the size as it was"));
  EXPECT_TRUE(log.Sink().Contains("SphereCollider.Radius on 'Crate': nan is not valid; using the radius as it was"));
  EXPECT_TRUE(log.Sink().Contains("BoxCollider.Material.Friction on 'Crate': -1 is not valid; using 0.6"));
  EXPECT_TRUE(log.Sink().Contains("BoxCollider.Material.Bounciness on 'Crate': 2 is not valid; using 1"));
  EXPECT_EQ(box.Size(), glm::vec3(1.0f));
  EXPECT_EQ(box.Material(), (PhysicsMaterial{0.6f, 1.0f}));
  s.StepPhysics(2);
  // The probe covers y from 0.44 to 0.46, inside the kept half height of 0.5, so the object still
  // works in physics after the bad input.
  EXPECT_TRUE(s.physics.CheckSphere({0.0f, 0.45f, 0.0f}, 0.01f));
}

}  // namespace
}  // namespace physics_test
