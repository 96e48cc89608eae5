// The dressing meshes made in code (coin, goal net, pennant, checker bar, fail face), the lane
// ribbon through bends, and the blob shadow's falloff.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "RenderTestSupport.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PathRibbon.h"
#include "platform/render/ShapeMeshes.h"
#include "platform/render/Texture.h"

namespace {
using namespace platform;

int TrianglesAgainstNormals(const Mesh& mesh) {
  const auto& v = mesh.Vertices();
  const auto& idx = mesh.Indices();
  int against = 0;
  for (size_t t = 0; t < idx.size(); t += 3) {
    const MeshVertex &a = v[idx[t]], &b = v[idx[t + 1]], &c = v[idx[t + 2]];
    glm::vec3 cross = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::dot(cross, a.normal + b.normal + c.normal) <= 0.0f) ++against;
  }
  return against;
}

TEST(ShapeMeshes, SizesWindingAndColoursOfEachShape) {
  struct Case {
    const char* name;
    glm::vec3 size;
  };
  const Case cases[] = {{"Coin", {1.0f, 0.12f, 1.0f}},       {"GoalNet", {2.12f, 1.2f, 0.8f}},
                        {"Pennant", {0.5f, 0.32f, 0.05f}},   {"CheckerBar", {1.0f, 1.0f, 1.0f}},
                        {"FailFace", {1.0f, 1.0f, 0.012f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<Mesh> mesh = ShapeMesh(c.name);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(ShapeMesh(c.name), mesh) << "shared, made once";
    EXPECT_EQ(Meshes::Find(c.name), mesh);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(mesh->GetBounds().Size()[i], c.size[i], 0.03f) << "axis " << i;
    EXPECT_GT(mesh->TriangleCount(), 8u);
    EXPECT_EQ(mesh->Colors().size(), mesh->Vertices().size()) << "painted in vertex colours";
    EXPECT_EQ(TrianglesAgainstNormals(*mesh), 0);
  }
  EXPECT_EQ(ShapeMesh("Coins"), nullptr);
  EXPECT_EQ(ShapeMesh(""), nullptr);
}

// Courses as the levels lay them: straight, one bend, a zigzag, a right angle.
struct Course {
  const char* name;
  std::vector<glm::vec3> points;
};
const Course kCourses[] = {
    {"straight", {{0, 0, 0}, {0, 0, 9}, {0, 0, 17}}},
    {"the bend", {{0, 0, 0}, {0, 0, 8}, {5, 0, 14}, {6, 0, 21}}},
    {"zigzag", {{0, 0, 0}, {0, 0, 8}, {-5, 0, 14}, {-5, 0, 20}, {0, 0, 26}}},
    {"right angle", {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}},
};

float Heading(glm::vec3 a, glm::vec3 b) { return std::atan2(b.x - a.x, b.z - a.z); }

TEST(PathRibbon, TheRoundedPathTurnsInSmallStepsAndRunsPastBothEnds) {
  for (const Course& c : kCourses) {
    SCOPED_TRACE(c.name);
    std::vector<glm::vec3> path = PathRibbon::RoundedPath(c.points, 3.8f, 2.6f);
    ASSERT_GE(path.size(), 3u);
    EXPECT_NEAR(glm::distance(path.front(), c.points.front()), 2.6f, 1e-4f);
    EXPECT_NEAR(glm::distance(path.back(), c.points.back()), 2.6f, 1e-4f);
    for (size_t i = 2; i < path.size(); ++i) {
      float turn = Heading(path[i - 1], path[i]) - Heading(path[i - 2], path[i - 1]);
      turn = std::atan2(std::sin(turn), std::cos(turn));
      EXPECT_LE(std::abs(glm::degrees(turn)), 5.5f) << "a corner at point " << i - 1;
    }
  }
  EXPECT_EQ(PathRibbon::RoundedPath(kCourses[0].points, 3.8f, 0.0f).size(), 3u) << "no arc where it runs straight";
  EXPECT_TRUE(PathRibbon::RoundedPath({{1, 0, 1}}, 3.8f, 1.0f).empty());
  EXPECT_TRUE(PathRibbon::RoundedPath({{1, 0, 1}, {1, 0, 1}}, 3.8f, 1.0f).empty()) << "one place twice";
}

class Ribbon : public rendertest::WorldTest {};

TEST_F(Ribbon, ItsEdgesRunOnThroughEveryBendWithoutFoldingBack) {
  for (const Course& c : kCourses) {
    SCOPED_TRACE(c.name);
    SceneObject& lane = world->CreateObject("Lane");
    MeshRenderer& r = lane.AddComponent<MeshRenderer>();
    PathRibbon& ribbon = lane.AddComponent<PathRibbon>();
    ribbon.Points = c.points;
    ribbon.EdgeColor = {1, 1, 1, 1};
    ribbon.CenterColor = {0.8f, 0.9f, 1.0f, 1};
    ribbon.Rebuild();
    ASSERT_EQ(r.GetMesh(), ribbon.GetMesh()) << "the ribbon is what the renderer shows";
    const Mesh& m = *ribbon.GetMesh();
    ASSERT_GT(m.TriangleCount(), 0u);
    EXPECT_EQ(TrianglesAgainstNormals(m), 0);
    for (const MeshVertex& v : m.Vertices()) ASSERT_EQ(v.normal, glm::vec3(0, 1, 0));
    // Eight vertices across; the outermost two of each row are the ribbon's edges. Each edge
    // point lies further along the path than the one before: no overlap, no notch.
    std::vector<glm::vec3> path = PathRibbon::RoundedPath(c.points, std::max(ribbon.CornerRadius, 2.8f), ribbon.EndExtension);
    const auto& v = m.Vertices();
    ASSERT_EQ(v.size(), path.size() * 8);
    for (size_t i = 1; i < path.size(); ++i) {
      glm::vec3 along = path[i] - path[i - 1];
      for (size_t col : {size_t{0}, size_t{7}}) {
        glm::vec3 step = v[i * 8 + col].position - v[(i - 1) * 8 + col].position;
        EXPECT_GT(glm::dot(step, along), 0.0f) << "edge " << col << " folds back at row " << i;
      }
      EXPECT_NEAR(glm::distance(v[i * 8].position, v[i * 8 + 7].position), ribbon.Width, 1e-3f);
    }
    EXPECT_EQ(m.Colors()[2], ribbon.EdgeColor);
    EXPECT_EQ(m.Colors()[3], ribbon.CenterColor);
    world->DestroyImmediate(lane);
  }
}

TEST(BlobShadow, ItsShadowFallsSmoothlyFromTheMiddleToNothingAtTheRim) {
  std::shared_ptr<Texture> t = BlobShadowTexture();
  ASSERT_TRUE(t);
  const int n = t->Width();
  ASSERT_GE(n, 128) << "large enough that its 8-bit steps never show as rings";
  const int mid = n / 2;
  float prev = t->GetPixel(mid, mid).a;
  EXPECT_GT(prev, 0.99f);
  float worst = 0.0f;
  for (int x = mid + 1; x < n; ++x) {
    float a = t->GetPixel(x, mid).a;
    EXPECT_LE(a, prev + 1e-6f) << "it darkens again at " << x;
    worst = std::max(worst, prev - a);
    prev = a;
  }
  EXPECT_LT(worst, 0.06f) << "a hard step (a stripe) in the falloff";
  EXPECT_EQ(t->GetPixel(n - 1, mid).a, 0.0f);
  EXPECT_EQ(t->GetPixel(0, 0).a, 0.0f);
}

}  // namespace
