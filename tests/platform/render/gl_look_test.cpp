// The look of a typical course: pastel ground, saturated discs, soft shadows, fog into a gradient
// sky. Checked by what a player would notice: shadows darken the ground under a disc, the far
// ground fades towards the fog colour, and the discs stand out from the ground.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "RenderTestSupport.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace {
using namespace platform;

// Each call builds a new material, so recolouring one object cannot change another that got its
// material from a separate call.
std::shared_ptr<Material> Lit(glm::vec4 color, float smooth = 0.3f) {
  auto m = std::make_shared<Material>("Lit", ShaderKind::Lit);
  m->SetColor(color);
  m->SetFloat("_Smoothness", smooth);
  return m;
}

class GlLook : public rendertest::WorldTest {
 protected:
  // Builds the whole scene in the fixture's world, in which the test then only steps and samples.
  // The sample points in the test are tied to the numbers here, so moving the camera, the first
  // disc or the fog range means working them out again.
  void BuildCourse() {
    FogSettings fog;
    fog.enabled = true;
    fog.color = {0.86f, 0.92f, 1.0f, 1.0f};
    // Linear fog from 12 to 45 units lies between the two sampled ground points. The near one,
    // (-3, 0, 1), is about 10.4 units from the camera and gets none, and the far one at z = 60 is
    // about 67 units away and gets all of it.
    fog.start = 12.0f;
    fog.end = 45.0f;
    RenderSettings::SetFog(fog);

    Camera& cam = rendertest::AddCamera(*world, {0.0f, 6.0f, -7.0f});
    cam.FieldOfView = 55.0f;
    // The view tilts about 32 degrees down (6 down over 9.5 forward). The ground at z = 60 is only
    // about 5 degrees below the horizontal, so it lands high in the picture but still on the
    // ground, not in the sky.
    cam.GetTransform().LookAt({0.0f, 0.0f, 2.5f});

    SceneObject& sun = world->CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({55.0f, 25.0f, 0.0f});
    sun.AddComponent<Light>();

    SceneObject& ground = CreatePrimitive(*world, PrimitiveType::Plane, "Ground");
    ground.GetTransform().SetLocalScale({1.2f, 1.0f, 8.0f});
    ground.GetTransform().SetPosition({0.0f, 0.0f, 30.0f});
    ground.GetComponent<MeshRenderer>()->SetSharedMaterial(Lit({0.80f, 0.93f, 0.78f, 1.0f}, 0.05f));

    const glm::vec4 colors[3] = {{1.0f, 0.36f, 0.42f, 1}, {0.25f, 0.62f, 1.0f, 1}, {1.0f, 0.78f, 0.22f, 1}};
    // The first disc stands over the origin, and the shadow check measures its two ground points
    // from there. The other two are the ends of the aim line below.
    const glm::vec3 places[3] = {{0.0f, 0.1f, 0.0f}, {-1.4f, 0.1f, 3.0f}, {1.4f, 0.1f, 3.2f}};
    for (int i = 0; i < 3; ++i) {
      SceneObject& d = CreatePrimitive(*world, PrimitiveType::Disc, "Disc");
      d.GetTransform().SetPosition(places[i]);
      d.GetTransform().SetLocalScale({0.9f, 1.0f, 0.9f});
      d.GetComponent<MeshRenderer>()->SetSharedMaterial(Lit(colors[i], 0.55f));
      d.AddComponent<BlobShadow>();
      discs.push_back(&d);
    }
    for (int i = 0; i < 2; ++i) {
      SceneObject& wall = CreatePrimitive(*world, PrimitiveType::Cube, "Wall");
      // A unit cube scaled to 0.4 x 0.6 x 80 and centred at y = 0.3 stands exactly on the ground,
      // spans z from -10 to 70, and has its inner face at x = 6.0 or -6.0.
      wall.GetTransform().SetPosition({i == 0 ? -6.2f : 6.2f, 0.3f, 30.0f});
      wall.GetTransform().SetLocalScale({0.4f, 0.6f, 80.0f});
      wall.GetComponent<MeshRenderer>()->SetSharedMaterial(Lit({0.98f, 0.97f, 1.0f, 1.0f}, 0.1f));
    }
    for (int i = 0; i < 4; ++i) {
      SceneObject& coin = CreatePrimitive(*world, PrimitiveType::Cylinder, "Coin");
      // The coins zigzag away from the camera: i % 2 picks x = -0.2 or 0.2 and each step adds 1.5
      // to z, so i = 3 sits at (0.2, 0.45, 10.5).
      coin.GetTransform().SetPosition({-0.2f + 0.4f * static_cast<float>(i % 2), 0.45f, 6.0f + 1.5f * static_cast<float>(i)});
      // The cylinder is squashed to a thin plate along its own y axis; the 90 degree tilt lays
      // that axis level so that the coin stands on its edge.
      coin.GetTransform().SetEulerAngles({90.0f, 20.0f, 0.0f});
      coin.GetTransform().SetLocalScale({0.45f, 0.04f, 0.45f});
      auto gold = Lit({1.0f, 0.80f, 0.25f, 1.0f}, 0.8f);
      gold->SetColor("_EmissionColor", {0.12f, 0.08f, 0.0f, 0.0f});
      coin.GetComponent<MeshRenderer>()->SetSharedMaterial(gold);
    }
    SceneObject& lines = world->CreateObject("Aim");
    LineRenderer& line = lines.AddComponent<LineRenderer>();
    // The line is lifted 0.02 above the ground because at y = 0 it would share the plane's depth
    // and flicker against it.
    line.SetPositions({{1.4f, 0.02f, 3.2f}, {-1.4f, 0.02f, 3.0f}});
    line.StartWidth = line.EndWidth = 0.06f;
    line.Alignment = LineAlignment::Flat;
    line.StartColor = line.EndColor = {1.0f, 1.0f, 1.0f, 0.85f};

    SceneObject& burst = world->CreateObject("Burst");
    burst.GetTransform().SetPosition({0.0f, 0.3f, 3.1f});
    // A tilt of +90 points an object's forward axis straight down, as for the sun in the next
    // test, so -90 points it straight up.
    burst.GetTransform().SetEulerAngles({-90.0f, 0.0f, 0.0f});
    ParticleSystem& ps = burst.AddComponent<ParticleSystem>();
    // With the steady rate at zero, the particles come from the Bursts entry alone.
    ps.RateOverTime = 0.0f;
    ps.Bursts = {ParticleBurst{0.0f, 40, 1, 0.1f}};
    ps.StartSpeed = {1.5f, 3.0f};
    ps.StartSize = {0.08f, 0.16f};
    ps.StartLifetime = {1.0f, 1.5f};
    ps.StartColor = {1.0f, 0.95f, 0.5f, 1.0f};
    ps.StartColorAlt = {1.0f, 0.5f, 0.7f, 1.0f};
    ps.RandomBetweenColors = true;
    ps.GravityModifier = 0.4f;
    ps.ShapeAngle = 35.0f;
    ps.ShapeRadius = 0.2f;
  }
  // Plain pointers that own nothing, in the same order as the colors and places arrays. They are
  // good only while the objects remain in the world.
  std::vector<SceneObject*> discs;
};

TEST_F(GlLook, ShadowsDarkenTheGroundUnderADiscAndFogFadesTheFarGround) {
  UseOffscreen();
  BuildCourse();
  // Several steps run first so that things that develop over time, such as the particle burst, are
  // under way when the picture is taken.
  for (int i = 0; i < 8; ++i) world->Step();
  auto shot = renderer->Capture(*world);
  // An assertion that stops the test, because shot is dereferenced from here on.
  ASSERT_TRUE(shot);
  // The file is for a person to look at; the checks below read the picture in memory.
  shot->SavePng("/tmp/dp_course.png");

  Camera* cam = Camera::Main(*world);
  ASSERT_NE(cam, nullptr);
  // The sun shines forward and down; the shadow of the near disc lies on the ground beyond it
  // and to the side the light travels. Compare a ground point inside it with one clear of it.
  glm::vec3 sun = CurrentSun(*world).direction;
  // Dropping y and normalising gives a level unit direction, so the 0.55 and 0.9 below are
  // distances in world units. The sun must not be vertical here, since the flattened vector would
  // have no length to normalise.
  glm::vec3 along = glm::normalize(glm::vec3(sun.x, 0.0f, sun.z));
  glm::vec3 shaded = glm::vec3(0.0f, 0.0f, 0.0f) + along * 0.55f;
  glm::vec3 open = glm::vec3(0.0f, 0.0f, 0.0f) - along * 0.9f;
  // Screen points are in the 1080 x 1920 logical screen, which is also the default capture size,
  // so they index the picture without scaling.
  glm::vec3 s1 = cam->WorldToScreenPoint(shaded), s2 = cam->WorldToScreenPoint(open);
  glm::vec4 in_shadow = shot->GetPixel(static_cast<int>(s1.x), static_cast<int>(s1.y));
  glm::vec4 in_sun = shot->GetPixel(static_cast<int>(s2.x), static_cast<int>(s2.y));
  float lum_shadow = in_shadow.r + in_shadow.g + in_shadow.b, lum_sun = in_sun.r + in_sun.g + in_sun.b;
  // Brightness is the plain sum of the three channels, and the shaded point must be at least a
  // tenth darker. The margin keeps small shading differences from passing as a shadow.
  EXPECT_LT(lum_shadow, lum_sun * 0.9f) << "no visible shadow under the disc";

  // Far ground, deep in the fog, is close to the fog colour; near ground is not.
  glm::vec3 far_s = cam->WorldToScreenPoint({0.0f, 0.0f, 60.0f});
  glm::vec3 near_s = cam->WorldToScreenPoint({-3.0f, 0.0f, 1.0f});
  glm::vec4 fog = RenderSettings::Fog().color;
  glm::vec4 far_px = shot->GetPixel(static_cast<int>(far_s.x), static_cast<int>(far_s.y));
  glm::vec4 near_px = shot->GetPixel(static_cast<int>(near_s.x), static_cast<int>(near_s.y));
  // Both distances are taken over red, green and blue only, with alpha dropped. The pale ground is
  // not far from the pale fog colour to begin with, which is why the near limit is as small as
  // 0.1.
  EXPECT_LT(glm::distance(glm::vec3(far_px), glm::vec3(fog)), 0.06f);
  EXPECT_GT(glm::distance(glm::vec3(near_px), glm::vec3(fog)), 0.1f);
}

// Uploads a texture again in each frame while that same texture is on the surface receiving the
// shadow, then checks that the shadow is still there.
TEST_F(GlLook, ShadowsHoldWhileATextureIsUploadedMidFrame) {
  UseOffscreen();
  Camera& cam = rendertest::AddCamera(*world, {0.0f, 6.0f, -6.0f});
  cam.GetTransform().LookAt({0.0f, 0.0f, 0.0f});
  world->CreateObject("Sun").AddComponent<Light>().GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});  // straight down
  SceneObject& ground = CreatePrimitive(*world, PrimitiveType::Plane, "Ground", false);
  auto checker = std::make_shared<Texture>(2, 2);
  // All four pixels are white, so the texture leaves the ground colour alone and a difference
  // between the two samples comes from the light.
  for (int i = 0; i < 4; ++i) checker->SetPixel(i % 2, i / 2, {1, 1, 1, 1});
  auto m = Lit({0.9f, 0.9f, 0.9f, 1.0f}, 0.0f);
  m->SetMainTexture(checker);
  ground.GetComponent<MeshRenderer>()->SetSharedMaterial(m);
  SceneObject& block = CreatePrimitive(*world, PrimitiveType::Cube, "Block", false);
  block.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
  // Under a vertical sun the block shades the ground from -0.75 to 0.75 in x and z. The sample at
  // z = -0.6 is inside that, and the line of sight to it passes the block's height at about z =
  // -1.4, clear of its front edge at -0.75.
  block.GetTransform().SetLocalScale({1.5f, 0.2f, 1.5f});
  for (int frame = 0; frame < 3; ++frame) {
    checker->Apply();  // a picture that changes every frame is uploaded again while drawing
    world->Step();
  }
  auto shot = renderer->Capture(*world, 540, 960);
  // Under the block (seen past its edge) against open ground.
  glm::vec3 under = cam.WorldToScreenPoint({0.0f, 0.0f, -0.6f}) * 0.5f;
  // The capture is 540 x 960, half the logical screen, so the projected points are halved before
  // they are used as pixels. At x = 2.5 the point is well outside the shaded square.
  glm::vec3 open = cam.WorldToScreenPoint({2.5f, 0.0f, 0.0f}) * 0.5f;
  glm::vec4 a = shot->GetPixel(static_cast<int>(under.x), static_cast<int>(under.y));
  glm::vec4 b = shot->GetPixel(static_cast<int>(open.x), static_cast<int>(open.y));
  EXPECT_LT(a.r + a.g + a.b, (b.r + b.g + b.b) * 0.85f);
}

}  // namespace
