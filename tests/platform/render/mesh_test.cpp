// Primitive meshes: sizes level makers rely on, triangles that face the way their normals say
// (the renderer culls back faces), and the bounds that physics sizes colliders from.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "RenderTestSupport.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/MeshBounds.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/SphereCollider.h"

namespace {
using namespace platform;

// Compares generated primitive meshes with a table of expected sizes, then follows them into a
// world, where their bounds reach physics and the renderer. A table row holds the full size along
// each axis, twice the extents that Bounds stores. The table tests need no world, while the later
// ones create scene objects through CreatePrimitive. A primitive type without a row is not covered
// by the table tests.
struct PrimitiveCase {
  PrimitiveType type;
  glm::vec3 size;
};

const PrimitiveCase kPrimitives[] = {
    {PrimitiveType::Cube, {1, 1, 1}},       {PrimitiveType::Sphere, {1, 1, 1}}, {PrimitiveType::Cylinder, {1, 2, 1}},
    {PrimitiveType::Capsule, {1, 2, 1}},    {PrimitiveType::Plane, {10, 0, 10}}, {PrimitiveType::Quad, {1, 1, 0}},
    {PrimitiveType::Disc, {1, 0.2f, 1}},    {PrimitiveType::Ring, {1, 0, 1}},
};

TEST(Primitives, SizesWindingAndNormals) {
  for (const PrimitiveCase& c : kPrimitives) {
    SCOPED_TRACE(PrimitiveName(c.type));
    auto mesh = BuildPrimitiveMesh(c.type);
    const Bounds& b = mesh->GetBounds();
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(b.Size()[i], c.size[i], 1e-4f) << "axis " << i;
      // Size alone would also pass for a mesh shifted away from its origin.
      EXPECT_NEAR(b.center[i], 0.0f, 1e-4f) << "axis " << i;
    }
    // Without triangles the winding loop would find nothing wrong and pass.
    ASSERT_GT(mesh->TriangleCount(), 0u);
    const auto& v = mesh->Vertices();
    const auto& idx = mesh->Indices();
    int against = 0;
    // Three indices form a triangle, so the list length must be a multiple of three or idx[t + 2]
    // would read past the end.
    for (size_t t = 0; t < idx.size(); t += 3) {
      const MeshVertex &a = v[idx[t]], &bb = v[idx[t + 1]], &cc = v[idx[t + 2]];
      glm::vec3 cross = glm::cross(bb.position - a.position, cc.position - a.position);
      // The cross product points to the side from which the corners run counterclockwise. For
      // (0,0,0), (1,0,0), (0,1,0) it is (0,0,1), and with three +z normals the dot product is 3.
      // Swapping two corners gives -3, which is counted. Triangles without area give 0 and are
      // counted as well.
      if (glm::dot(cross, a.normal + bb.normal + cc.normal) <= 0.0f) ++against;
    }
    EXPECT_EQ(against, 0) << "triangles wound against their normals";
    for (const MeshVertex& vert : v) ASSERT_NEAR(glm::length(vert.normal), 1.0f, 1e-4f);
  }
}

TEST(Primitives, NamesRoundTripAndUnknownNamesAreRefused) {
  // An empty optional is unequal to any type, so a name that is not recognised fails here too.
  for (const PrimitiveCase& c : kPrimitives) EXPECT_EQ(PrimitiveFromName(PrimitiveName(c.type)), c.type);
  // Matching is case-sensitive.
  EXPECT_FALSE(PrimitiveFromName("cube").has_value());
  EXPECT_FALSE(PrimitiveFromName("").has_value());
}

TEST(Mesh, RefusesIndicesOutsideItsVerticesAndPartialTriangles) {
  Mesh m("Bad");
  // Only the number of vertices matters here: indices 0 to 2 are valid.
  std::vector<MeshVertex> three(3);
  // Caught by hand because the message is checked as well as the exception type.
  try {
    m.SetData(three, {0, 1, 5});
    FAIL() << "accepted an index past the vertices";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Mesh 'Bad': index 5 past the 3 vertices");
  }
  EXPECT_THROW(m.SetData(three, {0, 1}), std::invalid_argument);
  // Read after the refused calls, so the check only says that accepted data raises the version.
  uint32_t before = m.Version();
  m.SetData(three, {0, 1, 2});
  EXPECT_GT(m.Version(), before);
}

class PrimitiveObjects : public rendertest::WorldTest {};

TEST_F(PrimitiveObjects, MeshBoundsReachPhysicsInTheMeshsOwnUnits) {
  SceneObject& disc = CreatePrimitive(*world, PrimitiveType::Disc);
  // The scale must not show in the result: world units would give extents of 1.5 and 0.3 instead
  // of 0.5 and 0.1.
  disc.GetTransform().SetLocalScale({3.0f, 3.0f, 3.0f});
  std::optional<Bounds> b = MeshLocalBounds(disc);
  ASSERT_TRUE(b.has_value());
  EXPECT_NEAR(b->extents.x, 0.5f, 1e-5f);
  EXPECT_NEAR(b->extents.y, 0.1f, 1e-5f);
  SceneObject& empty = world->CreateObject("Empty");
  EXPECT_FALSE(MeshLocalBounds(empty).has_value());
  // A mesh renderer whose mesh could not be found shows no mesh.
  SceneObject& lost = world->CreateObject("Lost");
  MeshRenderer& r = lost.AddComponent<MeshRenderer>();
  r.SetMesh(nullptr);
  EXPECT_FALSE(MeshLocalBounds(lost).has_value());
}

TEST_F(PrimitiveObjects, EachPrimitiveComesWithTheColliderOfItsShape) {
  EXPECT_NE(CreatePrimitive(*world, PrimitiveType::Cube).GetComponent<BoxCollider>(), nullptr);
  EXPECT_NE(CreatePrimitive(*world, PrimitiveType::Sphere).GetComponent<SphereCollider>(), nullptr);
  EXPECT_NE(CreatePrimitive(*world, PrimitiveType::Plane).GetComponent<PlaneCollider>(), nullptr);
  CylinderCollider* c = CreatePrimitive(*world, PrimitiveType::Disc).GetComponent<CylinderCollider>();
  // Stops the test here, because the next line dereferences the pointer.
  ASSERT_NE(c, nullptr);
  EXPECT_FLOAT_EQ(c->Height(), 0.2f);
  EXPECT_EQ(CreatePrimitive(*world, PrimitiveType::Cube, "Bare", false).GetComponent<BoxCollider>(), nullptr);
  EXPECT_EQ(CreatePrimitive(*world, PrimitiveType::Cube, "Named").GetName(), "Named");
}

TEST_F(PrimitiveObjects, WorldBoundsFollowTheTransform) {
  SceneObject& cube = CreatePrimitive(*world, PrimitiveType::Cube);
  cube.GetTransform().SetPosition({1, 2, 3});
  // Scale applies before rotation: half extents of 0.5 become (1, 0.5, 0.5), and the quarter turn
  // then swaps x and z.
  cube.GetTransform().SetLocalScale({2, 1, 1});
  cube.GetTransform().SetEulerAngles({0, 90, 0});
  // No step has run since the transform changed, so the bounds must come from its current values.
  Bounds b = cube.GetComponent<MeshRenderer>()->WorldBounds();
  EXPECT_NEAR(b.center.x, 1.0f, 1e-5f);
  EXPECT_NEAR(b.center.z, 3.0f, 1e-5f);
  // Turned a quarter about y: the long side now runs along z.
  EXPECT_NEAR(b.extents.x, 0.5f, 1e-5f);
  EXPECT_NEAR(b.extents.z, 1.0f, 1e-5f);
}

}  // namespace
