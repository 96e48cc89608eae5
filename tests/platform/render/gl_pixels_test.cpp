// Offscreen frames read back pixel by pixel: what the renderer draws lands where the camera says.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"

namespace {
using namespace platform;
using rendertest::Flat;

class GlPixels : public rendertest::WorldTest {};

TEST_F(GlPixels, RedCubeCoversTheCentrePixelAndSkyFillsTheTop) {
  UseOffscreen();
  ASSERT_FALSE(renderer->IsNull());
  Camera& cam = rendertest::AddCamera(*world, {0, 0, -3});
  SceneObject& cube = CreatePrimitive(*world, PrimitiveType::Cube);
  cube.GetComponent<MeshRenderer>()->SetSharedMaterial(Flat({1, 0, 0, 1}));
  world->Step();
  auto shot = renderer->Capture(*world);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->Width(), 1080);
  EXPECT_EQ(shot->Height(), 1920);
  glm::vec4 centre = shot->GetPixel(540, 960);
  EXPECT_NEAR(centre.r, 1.0f, 0.02f);
  EXPECT_NEAR(centre.g, 0.0f, 0.02f);
  EXPECT_NEAR(centre.b, 0.0f, 0.02f);
  // Above the cube the default sky: blue-ish, brighter in blue than in red.
  glm::vec4 top = shot->GetPixel(540, 1900);
  EXPECT_GT(top.b, top.r);
  shot->SavePng("/tmp/dp_red_cube.png");
  (void)cam;
}

}  // namespace
