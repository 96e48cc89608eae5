// Ray casts and overlap queries: layer masks, triggers in or out, misses, and the wall sweep's
// capsule that catches a wall the disc would pass through in one step.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/SphereCollider.h"
#include "PhysicsScene.h"

namespace physics_test {
namespace {

// The unnamed namespace keeps this helper local to its file, so the same name can be used in other
// physics_test files.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tol) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

// Boxes 1 m deep along +x at x = 2, 4, 6 on layers 0, 14 and 17; a trigger on 17 at x = 1.
struct Lane : PhysicsScene {
  // Box takes centre, size, trigger flag and layer. A centre of 2.5 with size 1 puts the near face
  // at x = 2, and the probe's is at 1.0 - 0.1 = 0.9. The near faces at 0.9, 2, 4 and 6 are the
  // distances the ray tests expect, so moving a box means changing those too.
  Lane() {
    Box("Plain", {2.5f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, false, 0);
    Box("Aim", {4.5f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, false, 14);
    Box("Disc", {6.5f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, false, 17);
    Box("Probe", {1.0f, 0.0f, 0.0f}, {0.2f, 1.0f, 1.0f}, true, 17);
  }
};

TEST(Raycast, HitsTheClosestColliderOnTheRequestedLayers) {
  struct Case {
    LayerMask mask;
    QueryTriggers triggers;
    const char* hit;  // nullptr: a miss
    float distance;
  };
  // Layer 17 holds both the trigger and a solid box, so the same mask gives "Probe" at 0.9 with
  // triggers and "Disc" at 6 without.
  const Case cases[] = {
      {kAllLayers, QueryTriggers::Collide, "Probe", 0.9f},
      {kAllLayers, QueryTriggers::Ignore, "Plain", 2.0f},
      {LayerBit(14), QueryTriggers::Collide, "Aim", 4.0f},
      {LayerBit(17), QueryTriggers::Collide, "Probe", 0.9f},
      {LayerBit(17), QueryTriggers::Ignore, "Disc", 6.0f},
      {LayerBit(13), QueryTriggers::Collide, nullptr, 0.0f},
      {LayerBit(31), QueryTriggers::Collide, nullptr, 0.0f},  // an unknown layer name's mask
  };
  Lane s;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mask " << c.mask << (c.triggers == QueryTriggers::Ignore ? " no triggers" : ""));
    RaycastHit hit;
    // The direction has length 2 on purpose. Distances must still be in metres: "Plain" is at 2.0,
    // where a multiple of the direction would read 1.0.
    bool got = s.physics.Raycast({0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, hit, PhysicsWorld::kUnlimited, c.mask, c.triggers);
    if (!c.hit) {
      EXPECT_FALSE(got);
      EXPECT_EQ(hit.collider, nullptr);
      EXPECT_EQ(hit.normal, glm::vec3(0.0f)) << "a miss leaves a zero normal";
      // A miss has no object, so the checks below must be skipped.
      continue;
    }
    // ASSERT, because hit.object is dereferenced next.
    ASSERT_TRUE(got);
    EXPECT_EQ(hit.object->GetName(), c.hit);
    EXPECT_EQ(&hit.collider->GetSceneObject(), hit.object);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    ExpectNear(hit.point, {c.distance, 0.0f, 0.0f}, 1e-4f);
    ExpectNear(hit.normal, {-1.0f, 0.0f, 0.0f}, 1e-4f);
  }
}

TEST(Raycast, LengthZeroDirectionAndStartingInside) {
  Lane s;
  // The probe's near face is at 0.9, so lengths of 0.85 and 0.95 fall just short of it and just
  // past it.
  EXPECT_FALSE(s.physics.Raycast({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.85f)) << "stops short of the probe";
  EXPECT_TRUE(s.physics.Raycast({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.95f));
  RaycastHit hit;
  // Filled with other values first, so the zero normal afterwards proves that a miss overwrites
  // what an earlier hit left.
  hit.normal = {1.0f, 2.0f, 3.0f};
  EXPECT_FALSE(s.physics.Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, hit)) << "a zero direction misses";
  EXPECT_EQ(hit.normal, glm::vec3(0.0f));
  // From inside "Plain": it is not hit; the next one along is.
  ASSERT_TRUE(s.physics.Raycast({2.5f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, hit));
  EXPECT_EQ(hit.object->GetName(), "Aim");
}

TEST(Raycast, SlantedHitOnARotatedBoxGivesItsFaceNormal) {
  PhysicsScene s;
  SceneObject& wall = s.Box("Wall", {0.0f, 0.0f, 5.0f}, {4.0f, 2.0f, 0.2f});
  // The wall is turned after it was created and no step follows, so the ray must already see the
  // new rotation.
  wall.GetTransform().SetEulerAngles({0.0f, 30.0f, 0.0f});
  RaycastHit hit;
  ASSERT_TRUE(s.physics.Raycast({0.3f, 0.2f, 0.0f}, {0.1f, 0.0f, 1.0f}, hit));
  // The ray comes from the -z side and meets the face that looks against the wall's forward
  // direction. That face is half the 0.2 thickness from the centre, hence the 0.1 below.
  glm::vec3 face = wall.GetTransform().Forward() * -1.0f;
  ExpectNear(hit.normal, face, 1e-4f);
  // The point lies on the face plane.
  EXPECT_NEAR(glm::dot(hit.point - wall.GetTransform().Position(), face), 0.1f, 1e-4f);
}

TEST(Raycast, FindsBodiesWhereTheyAreAfterTheStep) {
  PhysicsScene s;
  SceneObject& disc = s.Disc("Disc", {0.0f, 0.0f, 0.0f});
  disc.SetLayer(17);
  auto* rb = disc.GetComponent<RigidBody>();
  // Without gravity the disc stays at y = 0, which keeps its top at 0.05 for the check at the end.
  rb->SetUseGravity(false);
  rb->SetVelocity({0.0f, 0.0f, 10.0f});
  s.StepPhysics(10);  // now near z = 2
  // The position is read back instead of assumed to be 2, so the ray goes through the disc's
  // centre even if it travelled slightly less.
  const float z = disc.GetTransform().Position().z;
  RaycastHit hit;
  ASSERT_TRUE(s.physics.Raycast({0.0f, 5.0f, z}, {0.0f, -1.0f, 0.0f}, hit, 100.0f, LayerBit(17)));
  EXPECT_EQ(hit.rigid_body, rb);
  EXPECT_NEAR(hit.point.y, 0.05f, 1e-3f);
}

TEST(Overlap, SphereAndCapsuleOnALayerWithTriggersInOrOut) {
  PhysicsScene s;
  s.Box("Occupied", {0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f}, false, 13);
  s.Box("Zone", {3.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f}, true, 13);
  s.Box("Elsewhere", {6.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f}, false, 0);
  auto& pw = s.physics;
  // The box's face is at x = 0.25. A 0.1 sphere at 0.3 reaches back to 0.2 and touches it; at 0.4
  // it stops at 0.3 and misses.
  EXPECT_TRUE(pw.CheckSphere({0.3f, 0.0f, 0.0f}, 0.1f, LayerBit(13)));
  EXPECT_FALSE(pw.CheckSphere({0.4f, 0.0f, 0.0f}, 0.1f, LayerBit(13)));
  EXPECT_TRUE(pw.CheckSphere({3.0f, 0.0f, 0.0f}, 0.1f, LayerBit(13)));
  EXPECT_FALSE(pw.CheckSphere({3.0f, 0.0f, 0.0f}, 0.1f, LayerBit(13), QueryTriggers::Ignore));
  EXPECT_FALSE(pw.CheckSphere({6.0f, 0.0f, 0.0f}, 0.1f, LayerBit(13)));

  std::vector<Collider*> found;
  // The capsule runs through all three boxes, so the filters alone decide: layer 13 gives
  // "Occupied" and "Zone", and all layers without triggers give "Occupied" and "Elsewhere".
  EXPECT_EQ(pw.OverlapCapsule({-1.0f, 0.0f, 0.0f}, {7.0f, 0.0f, 0.0f}, 0.1f, found, LayerBit(13)), 2);
  EXPECT_EQ(pw.OverlapCapsule({-1.0f, 0.0f, 0.0f}, {7.0f, 0.0f, 0.0f}, 0.1f, found, kAllLayers, QueryTriggers::Ignore), 2);
  // Both calls return 2, so the name tells them apart. It also shows that the second call replaced
  // the list: had it appended, this entry would still be "Zone".
  EXPECT_EQ(found[1]->GetSceneObject().GetName(), "Elsewhere");
  EXPECT_EQ(pw.OverlapSphere({0.0f, 2.0f, 0.0f}, 0.5f, found), 0);
  EXPECT_TRUE(found.empty());
}

// Colliders come back in the order they entered physics, whatever their place or the query.
TEST(Overlap, ReportsCollidersInADeterministicOrder) {
  PhysicsScene s;
  // The order of creation matches neither the names nor the x positions, so sorting by either
  // would fail the test.
  const char* names[] = {"W3", "W1", "W4", "W0", "W2"};
  const float xs[] = {3.0f, 1.0f, 4.0f, 0.0f, 2.0f};
  // Triggers alternate with solid boxes (W3, W4 and W2 are triggers), so listing the two kinds as
  // separate groups would also fail.
  for (int i = 0; i < 5; ++i) s.Box(names[i], {xs[i], 0.0f, 0.0f}, {0.5f, 1.0f, 1.0f}, i % 2 == 0, 9);
  auto names_of = [](const std::vector<Collider*>& v) {
    std::vector<std::string> out;
    for (Collider* c : v) out.push_back(c->GetSceneObject().GetName());
    return out;
  };
  const std::vector<std::string> expected(std::begin(names), std::end(names));
  std::vector<Collider*> found;
  s.physics.OverlapCapsule({-1.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, 0.2f, found, LayerBit(9));
  EXPECT_EQ(names_of(found), expected);
  // The same capsule with its ends swapped: the order must not follow the query's direction.
  s.physics.OverlapCapsule({5.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 0.2f, found, LayerBit(9));
  EXPECT_EQ(names_of(found), expected);
  s.StepPhysics(3);
  // The sphere covers x from -1 to 5 and so reaches all five boxes. The order has to survive both
  // the steps and a different query shape.
  s.physics.OverlapSphere({2.0f, 0.0f, 0.0f}, 3.0f, found, LayerBit(9));
  EXPECT_EQ(names_of(found), expected);
}

// A disc at 30 m/s travels 0.6 m per step: the simulation lets it through a 1 cm wall, and the
// capsule from the previous position to the current one finds that wall.
TEST(Overlap, CapsuleSweepFindsAThinWallTheDiscTunnelsThrough) {
  PhysicsScene s;
  s.Ground(0.0f);
  s.Box("Wall", {0.0f, 0.5f, 1.0f}, {4.0f, 1.0f, 0.01f}, false, 20);
  SceneObject& disc = s.Disc("Disc", {0.0f, 0.05f, 0.0f});
  auto* rb = disc.GetComponent<RigidBody>();
  s.StepPhysics(1);
  rb->SetVelocity({0.0f, 0.0f, 30.0f});
  std::vector<Collider*> found;
  // Kept apart from the list because each query overwrites found, and the sweeps after the wall
  // leave it empty.
  bool swept = false;
  glm::vec3 previous = disc.GetTransform().Position();
  for (int i = 0; i < 5; ++i) {
    s.StepPhysics(1);
    glm::vec3 p = disc.GetTransform().Position();
    // Ignoring friction, the disc goes from z = 0 to 0.6 and then to 1.2. The first capsule ends
    // at 0.85, short of the wall at 1; the second covers 0.35 to 1.45 and finds it.
    if (s.physics.OverlapCapsule(previous, p, 0.25f, found, LayerBit(20)) > 0) swept = true;
    // Each sweep must start where the last one ended, or a wall in the gap would be missed.
    previous = p;
  }
  EXPECT_GT(disc.GetTransform().Position().z, 1.5f) << "the simulation alone let it through";
  EXPECT_TRUE(swept);
  ASSERT_EQ(found.size(), 0u) << "the last sweep is past the wall";
}

// The wall sweep's own steps: closest point of each wall found, then a ray to it for its normal.
TEST(Overlap, SweepClosestPointAndRayGiveTheWallNormal) {
  PhysicsScene s;
  const int wall_layer = 12;
  // Layer names are shared by the whole program, not held by the scene, so Reset at the end drops
  // this one.
  Layers::SetName(wall_layer, "WallLayer");
  SceneObject& wall = s.Box("Wall", {0.0f, 0.0f, 1.0f}, {4.0f, 1.0f, 0.2f}, false, wall_layer);
  // NameToLayer gives -1 for an unknown name; & 31 turns that into 31 and keeps the bit index in
  // range.
  const LayerMask mask = LayerBit(Layers::NameToLayer("WallLayer") & 31);
  const glm::vec3 p(0.2f, 0.05f, 0.7f);
  std::vector<Collider*> found;
  // The wall's near face is at z = 0.9. The capsule ends at 0.7 + 0.25 = 0.95, so it overlaps by 5
  // cm while p itself is still outside.
  ASSERT_EQ(s.physics.OverlapCapsule({0.2f, 0.05f, 0.5f}, p, 0.25f, found, mask), 1);
  glm::vec3 q = found[0]->ClosestPoint(p);
  ExpectNear(q, {0.2f, 0.05f, 0.9f}, 1e-6f);
  RaycastHit hit;
  // The closest point is 0.2 m away, and the extra 0.25 makes sure the ray does not stop right at
  // the surface. This needs p outside the wall: from inside, the closest point is p itself, and a
  // zero direction misses.
  ASSERT_TRUE(s.physics.Raycast(p, q - p, hit, glm::length(q - p) + 0.25f, mask));
  EXPECT_EQ(hit.object, &wall);
  ExpectNear(hit.normal, {0.0f, 0.0f, -1.0f}, 1e-4f);
  Layers::Reset();
}

TEST(Overlap, CollidersAddedThisFrameAreFoundAndRemovedOnesAreNot) {
  PhysicsScene s;
  SceneObject& box = s.Box("Fresh", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
  EXPECT_TRUE(s.physics.CheckSphere({0.0f, 0.0f, 0.0f}, 0.1f)) << "before any step";
  // No step follows, so the removal has to reach the very next query, for overlaps and rays alike.
  box.GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_FALSE(s.physics.CheckSphere({0.0f, 0.0f, 0.0f}, 0.1f));
  EXPECT_FALSE(s.physics.Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}));
}

TEST(Layers, NamesMasksAndTheCollisionMatrix) {
  Layers::SetName(17, "Discs");
  Layers::SetName(12, "WallLayer");
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
  EXPECT_EQ(Layers::NameToLayer("Discs"), 17);
  EXPECT_EQ(Layers::Mask({"Discs", "WallLayer"}), LayerBit(17) | LayerBit(12));
  {
    ScopedLogCapture log;
    EXPECT_EQ(Layers::NameToLayer("Nowhere"), -1);
    // The index is cut to its low five bits, so -1 becomes 31. A mask built from an unknown name
    // therefore selects layer 31 instead of nothing.
    EXPECT_EQ(LayerBit(-1), LayerBit(31)) << "the wall mask formula's bit for an unknown name";
    EXPECT_TRUE(log.Sink().Contains("unknown layer name 'Nowhere'; using -1"));
    // 32 is the first index past the end of the range.
    Layers::SetName(32, "Too far");
    EXPECT_TRUE(log.Sink().Contains("Layers.SetName: layer 32 is outside 0..31; ignored"));
  }
  Layers::Reset();
  EXPECT_EQ(Layers::Name(17), "");

  // Discs on a layer that does not collide with the ground's fall through it.
  PhysicsScene s;
  s.Ground().SetLayer(3);
  SceneObject& ghost = s.Disc("Ghost", {0.0f, 0.05f, 0.0f});
  ghost.SetLayer(5);
  SceneObject& solid = s.Disc("Solid", {2.0f, 0.05f, 0.0f});
  solid.SetLayer(6);
  // Set as (3, 5) and read back as (5, 3): the matrix is symmetric, so the order of the pair does
  // not matter.
  s.physics.SetLayerCollision(3, 5, false);
  EXPECT_FALSE(s.physics.LayersCollide(5, 3));
  s.StepPhysics(20);
  // Twenty steps of 0.02 s are 0.4 s, about 0.78 m of free fall under normal gravity, so -0.3
  // leaves a wide margin.
  EXPECT_LT(ghost.GetTransform().Position().y, -0.3f);
  // The disc on layer 6 is the control: switching off one pair must leave the ground solid for the
  // others.
  EXPECT_NEAR(solid.GetTransform().Position().y, 0.05f, 0.01f);
  // The matrix does not filter queries.
  EXPECT_TRUE(s.physics.Raycast({0.0f, 5.0f, 5.0f}, {0.0f, -1.0f, 0.0f}, 10.0f, LayerBit(3)));
}

TEST(QueriesBadInput, NonFiniteArgumentsAreReportedAndFindNothing) {
  Lane s;
  ScopedLogCapture log;
  // Starts with one entry, so an empty list afterwards shows that a refused query still clears it.
  std::vector<Collider*> found{nullptr};
  EXPECT_FALSE(s.physics.Raycast({NAN, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}));
  // A negative radius is finite but is refused in the same way.
  EXPECT_EQ(s.physics.OverlapSphere({0.0f, 0.0f, 0.0f}, -1.0f, found), 0);
  EXPECT_TRUE(found.empty());
  EXPECT_FALSE(s.physics.CheckCapsule({0.0f, 0.0f, 0.0f}, {INFINITY, 0.0f, 0.0f}, 0.1f));
  // One message for each of the three refused calls.
  EXPECT_EQ(log.Sink().Messages(LogChannel::Diagnostics).size(), 3u);
  // The message gives the length as 1e+06 although the call passed none: that is the default.
  EXPECT_TRUE(log.Sink().Contains(
      "PhysicsWorld.Raycast: origin (nan, 0, 0), direction (1, 0, 0), length 1e+06 are not valid; no hit"));
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {
TEST(Raycast, AThinWideBoxIsHitWhereverTheRayCrossesIt) {
  // An aiming plane: 80 x 0.02 x 80 m at disc height, rays from a camera above and behind.
  struct Case {
    glm::vec3 box_centre;
    glm::vec3 origin;
    glm::vec3 direction;
  };
  // The rays cross the plate at different places. The last one starts at (3, 9, -2), drops 8.89 m
  // to the top face and lands near x = 3.89, z = 0.67, well within the 40 m half width.
  const Case cases[] = {
      {{0.0f, 0.1f, 3.6f}, {0.0f, 8.89801121f, -1.57662976f}, {0.0f, -0.974737048f, 0.223355398f}},  // through the centre line
      {{-0.0144f, 0.1f, 7.0f}, {-0.013752f, 8.898004f, 1.822998f}, {-0.130308f, -0.966449f, 0.221352f}},
      {{0.0f, 0.1f, 0.0f}, {0.0f, 9.0f, 0.0f}, {0.0f, -1.0f, 0.0f}},  // straight down on its centre
      {{0.0f, 0.1f, 0.0f}, {3.0f, 9.0f, -2.0f}, {0.1f, -1.0f, 0.3f}},
  };
  for (const Case& c : cases) {
    // A new scene for each case, so plates from earlier cases cannot be hit.
    PhysicsScene s;
    s.Ground();
    // The plate is a trigger and the ray below passes no trigger setting, so this relies on rays
    // hitting triggers by default.
    s.Box("Aim", c.box_centre, {80.0f, 0.02f, 80.0f}, true, 14);
    s.StepPhysics(1);
    RaycastHit hit;
    ASSERT_TRUE(s.physics.Raycast(c.origin, c.direction, hit, PhysicsWorld::kUnlimited, LayerBit(14)))
        << "ray from " << c.origin.x << "," << c.origin.y << "," << c.origin.z;
    // The top face is half the 0.02 thickness above the centre: 0.1 + 0.01 = 0.11. The 1 mm
    // tolerance is too small for the bottom face at 0.09 to pass.
    EXPECT_NEAR(hit.point.y, c.box_centre.y + 0.01f, 1e-3f);
  }
}
}  // namespace
}  // namespace physics_test
