#include <gtest/gtest.h>

#include <functional>

#include "platform/core/World.h"

using namespace platform;

namespace {

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps) << "x";
  EXPECT_NEAR(a.y, b.y, eps) << "y";
  EXPECT_NEAR(a.z, b.z, eps) << "z";
}

TEST(Transform, EulerIsZThenXThenYAndRoundTrips) {
  // A rotation about y only turns forward towards +x.
  ExpectNear(QuatFromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
  // About x only: forward tips down to -y.
  ExpectNear(QuatFromEuler({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
  // Z is applied first: right goes to up, then x = 90 takes up to +z.
  ExpectNear(QuatFromEuler({90, 0, 90}) * glm::vec3(1, 0, 0), {0, 0, 1});

  const glm::vec3 cases[] = {{10, 20, 30}, {350, 5, 270}, {0, 180, 0}, {45, 300, 12}, {89, 10, 0}};
  for (glm::vec3 e : cases) {
    glm::quat q = QuatFromEuler(e);
    glm::vec3 back = EulerFromQuat(q);
    // Compares rotations, not angles, since different angles can mean the same turn: {0, 180, 0}
    // equals {180, 0, 180}.
    EXPECT_LT(QuatAngle(QuatFromEuler(back), q), 1e-2f) << e.x << "," << e.y << "," << e.z;
    EXPECT_GE(back.x, 0.0f);
    EXPECT_LT(back.y, 360.0f);
  }
  // Gimbal lock still gives the same rotation back.
  glm::quat lock = QuatFromEuler({90, 30, 40});
  // At x = 90 the y and z turns share one axis, so the original 30 and 40 cannot be told apart.
  // The limit is also ten times looser than above.
  EXPECT_LT(QuatAngle(QuatFromEuler(EulerFromQuat(lock)), lock), 1e-1f);
}

TEST(Transform, LookRotationAndAngles) {
  ExpectNear(LookRotation({1, 0, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
  ExpectNear(LookRotation({1, 0, 0}) * glm::vec3(0, 1, 0), {0, 1, 0});
  glm::quat down = LookRotation({0, -1, 0});  // along the up hint: still a valid rotation
  ExpectNear(down * glm::vec3(0, 0, 1), {0, -1, 0});
  // A zero direction has no heading, and the identity comes back instead of NaN.
  EXPECT_EQ(LookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0));
  EXPECT_NEAR(QuatAngle(glm::quat(1, 0, 0, 0), QuatAngleAxis(90, {0, 1, 0})), 90.0f, 1e-3f);
  // The angle is taken the short way round: 20 degrees, not 340.
  EXPECT_NEAR(QuatAngle(QuatAngleAxis(170, {0, 1, 0}), QuatAngleAxis(-170, {0, 1, 0})), 20.0f, 1e-2f);
}

TEST(Transform, HierarchyPointsDirectionsAndVectors) {
  World world;
  SceneObject& parent = world.CreateObject("p");
  parent.GetTransform().SetPosition({10, 0, 0});
  parent.GetTransform().SetEulerAngles({0, 90, 0});
  parent.GetTransform().SetLocalScale({2, 2, 2});
  SceneObject& child = world.CreateObject("c", &parent);
  child.GetTransform().SetLocalPosition({0, 0, 1});

  // Scale, then rotation, then position: local z = 1 becomes 2, the 90 degree yaw turns it to x =
  // 2, and the parent's x = 10 makes 12.
  ExpectNear(child.GetTransform().Position(), {12, 0, 0});
  ExpectNear(parent.GetTransform().TransformPoint({0, 0, 1}), {12, 0, 0});
  ExpectNear(parent.GetTransform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
  // A direction is rotated but not scaled, so its length stays 1. The vector on the next line
  // takes the scale as well and comes out with length 2.
  ExpectNear(parent.GetTransform().TransformDirection({0, 0, 1}), {1, 0, 0});
  ExpectNear(parent.GetTransform().TransformVector({0, 0, 1}), {2, 0, 0});
  ExpectNear(parent.GetTransform().InverseTransformVector({2, 0, 0}), {0, 0, 1});
  ExpectNear(child.GetTransform().Forward(), {1, 0, 0});
  ExpectNear(child.GetTransform().LossyScale(), {2, 2, 2});

  child.GetTransform().SetPosition({10, 0, 4});
  // The offset from the parent is {0, 0, 4}. Undoing the yaw gives {-4, 0, 0}, and dividing by the
  // scale of 2 gives {-2, 0, 0}.
  ExpectNear(child.GetTransform().LocalPosition(), {-2, 0, 0});
  glm::vec4 m = child.GetTransform().LocalToWorldMatrix() * glm::vec4(0, 0, 0, 1);
  ExpectNear(glm::vec3(m), {10, 0, 4});
}

TEST(Transform, TranslateRotateAndRotateAround) {
  World world;
  Transform& t = world.CreateObject("o").GetTransform();
  t.SetEulerAngles({0, 90, 0});
  t.SetLocalScale({3, 3, 3});
  t.Translate({0, 0, 1});  // own axes: through the rotation, not the scale
  ExpectNear(t.Position(), {1, 0, 0});
  t.Translate({0, 0, 1}, Space::World);
  ExpectNear(t.Position(), {1, 0, 1});

  t.SetRotation(glm::quat(1, 0, 0, 0));
  t.Rotate({0, 1, 0}, 90, Space::World);
  ExpectNear(t.Forward(), {1, 0, 0});
  t.Rotate({1, 0, 0}, 90, Space::Self);  // own x is world -z now... tips forward down
  ExpectNear(t.Forward(), {0, -1, 0});

  t.SetRotation(glm::quat(1, 0, 0, 0));
  t.SetPosition({1, 0, 0});
  // Moves the position around the pivot and turns the object by the same angle, so both are
  // checked.
  t.RotateAround({0, 0, 0}, {0, 1, 0}, 90);
  ExpectNear(t.Position(), {0, 0, -1});
  ExpectNear(t.Forward(), {1, 0, 0});

  t.SetPosition({0, 0, 0});
  // The argument is a point, not a direction; the object was put at the origin so that the two
  // agree.
  t.LookAt({0, 0, -5});
  ExpectNear(t.Forward(), {0, 0, -1});
  t.SetForward({0, 0, 0});  // a zero direction leaves no NaN behind
  EXPECT_FALSE(std::isnan(t.Rotation().w));
}

TEST(Transform, PoseRoundTripThroughEulerAndScale) {
  World world;
  SceneObject& p = world.CreateObject("p");
  p.GetTransform().SetEulerAngles({0, 30, 0});
  SceneObject& o = world.CreateObject("o", &p);
  o.GetTransform().SetPosition({1, 2, 3});
  o.GetTransform().SetEulerAngles({10, 200, 5});
  glm::vec3 pos = o.GetTransform().Position();
  glm::quat rot = o.GetTransform().Rotation();
  // Write back position, then Euler angles, then local scale: the same pose.
  o.GetTransform().SetPosition(o.GetTransform().Position());
  // The parent is yawed 30 degrees, so reading the angles in one space and writing them in the
  // other would leave a 30 degree error, far beyond the 0.01 allowed below.
  o.GetTransform().SetEulerAngles(o.GetTransform().EulerAngles());
  o.GetTransform().SetLocalScale(o.GetTransform().LocalScale());
  ExpectNear(o.GetTransform().Position(), pos);
  EXPECT_LT(QuatAngle(o.GetTransform().Rotation(), rot), 1e-2f);
}

// Counts what it is told.
struct CountingWatcher final : TransformWatcher {
  int told = 0;
  void PlacementChanged() override { ++told; }
};

TEST(TransformWatch, WatchersHearOfTheirObjectAndItsAncestorsAndNothingElse) {
  World world;
  SceneObject& root = world.CreateObject("Root");
  SceneObject& child = world.CreateObject("Child", &root);
  SceneObject& sibling = world.CreateObject("Sibling", &root);
  SceneObject& other = world.CreateObject("Other");
  CountingWatcher on_child, also_on_child, on_root;
  child.GetTransform().Watch(on_child);
  child.GetTransform().Watch(also_on_child);
  root.GetTransform().Watch(on_root);
  const struct {
    const char* what;
    std::function<void()> change;
    int child_told, root_told;  // -1: at least once
  } cases[] = {
      {"own position", [&] { child.GetTransform().SetPosition({1, 0, 0}); }, 1, 0},
      {"own local rotation", [&] { child.GetTransform().SetLocalEulerAngles({0, 30, 0}); }, 1, 0},
      {"own position and rotation at once", [&] { child.GetTransform().SetPositionAndRotation({0, 1, 0}, glm::quat(1, 0, 0, 0)); }, 1, 0},
      {"parent's scale", [&] { root.GetTransform().SetLocalScale({2, 2, 2}); }, 1, 1},
      {"parent's turn", [&] { root.GetTransform().Rotate({0, 1, 0}, 10.0f); }, 1, 1},
      {"a new parent", [&] { child.SetParent(&other); }, -1, 0},
      {"own layer", [&] { child.SetLayer(5); }, 1, 0},
      {"the same layer again", [&] { child.SetLayer(5); }, 0, 0},
      {"a sibling", [&] { sibling.GetTransform().SetPosition({3, 0, 0}); }, 0, 0},
      {"an unrelated object", [&] { root.GetTransform().Translate({1, 0, 0}); other.SetLayer(2); }, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    on_child.told = also_on_child.told = on_root.told = 0;
    c.change();
    if (c.child_told < 0) {
      EXPECT_GE(on_child.told, 1);
      EXPECT_GE(also_on_child.told, 1);
    } else {
      EXPECT_EQ(on_child.told, c.child_told);
      EXPECT_EQ(also_on_child.told, c.child_told);
    }
    EXPECT_EQ(on_root.told, c.root_told);
  }
  // After Unwatch, or once the object is gone, a watcher hears nothing and knows it.
  child.GetTransform().Unwatch(also_on_child);
  EXPECT_FALSE(also_on_child.Watching());
  child.GetTransform().SetPosition({5, 5, 5});
  EXPECT_EQ(also_on_child.told, 0);
  world.DestroyImmediate(child);
  world.Step();  // freed at the end of the frame
  EXPECT_FALSE(on_child.Watching());
}

TEST(TransformWatch, AWatcherThatGoesFirstLeavesTheTransformClean) {
  World world;
  SceneObject& o = world.CreateObject("O");
  {
    CountingWatcher short_lived;
    o.GetTransform().Watch(short_lived);
  }
  CountingWatcher stays;
  o.GetTransform().Watch(stays);
  o.GetTransform().SetPosition({1, 2, 3});
  EXPECT_EQ(stays.told, 1);
}

}  // namespace
