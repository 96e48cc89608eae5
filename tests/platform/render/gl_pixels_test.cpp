// Offscreen frames read back pixel by pixel: what the renderer draws lands where the camera says,
// in the colours the settings ask for.
#include <gtest/gtest.h>

#include <cstdio>

#include <glm/geometric.hpp>
#include <stb/stb_image.h>

#include "RenderTestSupport.h"
#include "platform/core/Time.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace {
using namespace platform;
using rendertest::Flat;

class GlPixels : public rendertest::WorldTest {
 protected:
  // Adds a shape with its own flat material and returns the live object, so a test can go on to
  // move, turn or scale it. The type argument lets the same helper make quads.
  SceneObject& FlatCube(glm::vec3 at, glm::vec4 color, PrimitiveType type = PrimitiveType::Cube) {
    SceneObject& o = CreatePrimitive(*world, type, "Shape", false);
    o.GetTransform().SetPosition(at);
    o.GetComponent<MeshRenderer>()->SetSharedMaterial(Flat(color));
    return o;
  }
  // Steps the world before capturing, so changes made since the last call are in the picture. Each
  // call therefore also advances the game by one frame.
  std::shared_ptr<Texture> Frame() {
    world->Step();
    return renderer->Capture(*world);
  }
};

// Colour distance without alpha, so a difference in the capture's alpha channel cannot fail a
// colour check.
float Dist(glm::vec4 a, glm::vec4 b) { return glm::distance(glm::vec3(a), glm::vec3(b)); }

TEST_F(GlPixels, RedCubeCoversTheCentrePixelAndSkyFillsTheTop) {
  UseOffscreen();
  // With the null renderer nothing is drawn and the pixel checks would mean nothing, so the test
  // stops here.
  ASSERT_FALSE(renderer->IsNull());
  rendertest::AddCamera(*world, {0, 0, -3});
  FlatCube({0, 0, 0}, {1, 0, 0, 1});
  auto shot = Frame();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->Width(), 1080);
  EXPECT_EQ(shot->Height(), 1920);
  EXPECT_LT(Dist(shot->GetPixel(540, 960), {1, 0, 0, 1}), 0.03f);
  // Above the cube the default sky: blue, lighter towards the horizon at the centre.
  glm::vec4 top = shot->GetPixel(540, 1900);
  EXPECT_GT(top.b, top.r + 0.1f);
  // Row 960 is the level of the camera, and column 20 is far enough to the side to miss the cube,
  // so this pixel is sky at the horizon.
  glm::vec4 side = shot->GetPixel(20, 960);
  EXPECT_GT(side.r, top.r);
}

TEST_F(GlPixels, TheSkyGradientRunsFromTheHorizonUpAndFollowsTheSkyMaterial) {
  UseOffscreen();
  // The camera is not turned, so it looks level and the horizon falls on the centre row, 960.
  rendertest::AddCamera(*world, {0, 1, 0});
  auto sky = std::make_shared<Material>("Sunset", ShaderKind::SkyGradient);
  sky->SetColor("_TopColor", {0, 0, 1, 1});
  sky->SetColor("_HorizonColor", {1, 0, 0, 1});
  sky->SetColor("_BottomColor", {0, 1, 0, 1});
  RenderSettings::SetSkybox(sky);
  auto shot = Frame();
  glm::vec4 horizon = shot->GetPixel(540, 960), top = shot->GetPixel(540, 1910), bottom = shot->GetPixel(540, 10);
  EXPECT_GT(horizon.r, 0.9f);
  // At the upper and lower edges of the view the gradient has not reached straight up or straight
  // down, so these checks only ask which colour leads, not for the pure one.
  EXPECT_GT(top.b, top.r);
  EXPECT_GT(bottom.g, bottom.r);
}

TEST_F(GlPixels, FogTintsFarObjectsTowardTheFogColourInEveryMode) {
  UseOffscreen();
  Camera& cam = rendertest::AddCamera(*world, {0, 0, 0});
  cam.Clear = ClearMode::SolidColor;
  cam.BackgroundColor = {0, 0, 0, 1};
  // This cube spans x from -1.1 to -0.1, which leaves the line of sight along x = 0 to the far
  // cube open.
  SceneObject& near_cube = FlatCube({-0.6f, 0, 3}, {1, 0, 0, 1});
  SceneObject& far_cube = FlatCube({0, 0, 60}, {1, 0, 0, 1});
  // Scaled by 8 about z = 60, the far cube has its front face at z = 56, the depth sampled below.
  far_cube.GetTransform().SetLocalScale({8, 8, 8});
  (void)near_cube;
  struct Case {
    FogMode mode;
    // The usual fog formulas give these shares at the far face, 56 units away: linear (56 - 5) /
    // (70 - 5) = 0.78, exponential 1 - exp(-2.8) = 0.94, squared 1 - exp(-5.02) = 0.99. At 2.5
    // units the exponential one gives about 0.12, the tightest case for the 0.15 limit below.
    // Linear works from start and end, so its density is 0.
    float density;
  } cases[] = {{FogMode::Linear, 0}, {FogMode::Exponential, 0.05f}, {FogMode::ExponentialSquared, 0.04f}};
  for (const Case& c : cases) {
    // Puts the mode in each failure message, since the checks are the same for all three cases.
    SCOPED_TRACE(static_cast<int>(c.mode));
    FogSettings fog;
    fog.enabled = true;
    fog.color = {0, 1, 0, 1};
    fog.mode = c.mode;
    fog.start = 5.0f;
    fog.end = 70.0f;
    fog.density = c.density;
    RenderSettings::SetFog(fog);
    auto shot = Frame();
    glm::vec3 far_s = cam.WorldToScreenPoint({0, 0, 56});
    glm::vec3 near_s = cam.WorldToScreenPoint({-0.6f, 0, 2.5f});
    glm::vec4 far_px = shot->GetPixel(static_cast<int>(far_s.x), static_cast<int>(far_s.y));
    glm::vec4 near_px = shot->GetPixel(static_cast<int>(near_s.x), static_cast<int>(near_s.y));
    EXPECT_GT(far_px.g, far_px.r) << "the far cube is mostly fog";
    EXPECT_GT(near_px.r, 0.85f) << "the near cube is hardly fogged";
    EXPECT_LT(near_px.g, 0.15f);
  }
  // A default-built FogSettings stands for fog switched off; the far face must then show its own
  // red again.
  FogSettings off;
  RenderSettings::SetFog(off);
  auto clear = Frame();
  glm::vec3 far_s = cam.WorldToScreenPoint({0, 0, 56});
  EXPECT_GT(clear->GetPixel(static_cast<int>(far_s.x), static_cast<int>(far_s.y)).r, 0.95f);
}

TEST_F(GlPixels, ALinesPixelsLieAlongItsProjectedSegment) {
  UseOffscreen();
  Camera& cam = rendertest::AddCamera(*world, {0, 5, -6});
  cam.GetTransform().LookAt({0, 0, 2});
  cam.Clear = ClearMode::SolidColor;
  cam.BackgroundColor = {0, 0, 0, 1};
  LineRenderer& line = world->CreateObject("Aim").AddComponent<LineRenderer>();
  glm::vec3 a(-2, 0, 1), b(2.5f, 0, 5);
  line.SetPositions({a, b});
  line.StartWidth = line.EndWidth = 0.12f;
  line.StartColor = line.EndColor = {1, 1, 0, 1};
  auto shot = Frame();
  glm::vec2 sa = glm::vec2(cam.WorldToScreenPoint(a)), sb = glm::vec2(cam.WorldToScreenPoint(b));
  for (float t : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
    // A straight segment stays straight when projected, so mixing the two screen ends stays on the
    // line. In perspective, t is a fraction of the screen length and not of the world length.
    glm::vec2 p = glm::mix(sa, sb, t);
    glm::vec4 on = shot->GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_GT(on.r, 0.8f) << "t=" << t;
    EXPECT_GT(on.g, 0.8f) << "t=" << t;
    // Well off the segment, on its normal: background.
    glm::vec2 n = glm::normalize(glm::vec2(-(sb - sa).y, (sb - sa).x));
    // n is the segment's direction turned by 90 degrees. The 40 pixels must exceed half the drawn
    // width, so a wider line would need a larger step.
    glm::vec2 off = p + n * 40.0f;
    EXPECT_LT(shot->GetPixel(static_cast<int>(off.x), static_cast<int>(off.y)).r, 0.05f) << "t=" << t;
  }
  // Past the end points nothing is drawn.
  glm::vec2 beyond = sb + glm::normalize(sb - sa) * 40.0f;
  // Stepping past the end along the segment's own direction would catch a line drawn too long.
  EXPECT_LT(shot->GetPixel(static_cast<int>(beyond.x), static_cast<int>(beyond.y)).r, 0.05f);
  // No points, no line.
  line.SetPositionCount(0);
  auto empty = Frame();
  glm::vec2 mid = glm::mix(sa, sb, 0.5f);
  // The middle of the old segment was yellow in the first frame, so black here shows that the line
  // has gone.
  EXPECT_LT(empty->GetPixel(static_cast<int>(mid.x), static_cast<int>(mid.y)).r, 0.05f);
}

TEST_F(GlPixels, OnlyTheFrontOfAOneSidedSurfaceIsDrawn) {
  UseOffscreen();
  Camera& cam = rendertest::AddCamera(*world, {0, 0, -3});
  cam.Clear = ClearMode::SolidColor;
  cam.BackgroundColor = {0, 0, 0, 1};
  // The quad is seen from its front, then turned round, then turned round but double-sided. Each
  // Frame() call draws the state set just before it.
  SceneObject& quad = FlatCube({0, 0, 0}, {0, 1, 0, 1}, PrimitiveType::Quad);
  EXPECT_GT(Frame()->GetPixel(540, 960).g, 0.9f) << "the quad faces -z, towards the camera";
  quad.GetTransform().SetEulerAngles({0, 180, 0});
  EXPECT_LT(Frame()->GetPixel(540, 960).g, 0.05f) << "its back is culled";
  // The quad still faces away, so only the material's switch can make it visible again.
  quad.GetComponent<MeshRenderer>()->GetMaterial().SetDoubleSided(true);
  EXPECT_GT(Frame()->GetPixel(540, 960).g, 0.9f);
}

TEST_F(GlPixels, LitSurfacesFacingTheSunAreBrighterThanThoseFacingAway) {
  UseOffscreen();
  Camera& cam = rendertest::AddCamera(*world, {0, 3, -3});
  cam.GetTransform().LookAt({0, 0, 0});
  // The primitive keeps the material it was created with, because the flat one used by the other
  // tests is meant to show its plain colour.
  SceneObject& cube = CreatePrimitive(*world, PrimitiveType::Cube, "Lit", false);
  cube.GetTransform().SetLocalScale({2, 2, 2});
  auto shot = Frame();
  // The default sun shines down: the top face is brighter than the face towards the camera's
  // side below it.
  glm::vec3 top = cam.WorldToScreenPoint({0, 1, 0});
  // The cube is scaled to 2, so its top is at y = 1 and its front face at z = -1; both points lie
  // on the surface.
  glm::vec3 front = cam.WorldToScreenPoint({0, -0.5f, -1});
  glm::vec4 t = shot->GetPixel(static_cast<int>(top.x), static_cast<int>(top.y));
  glm::vec4 f = shot->GetPixel(static_cast<int>(front.x), static_cast<int>(front.y));
  EXPECT_GT(t.r + t.g + t.b, f.r + f.g + f.b + 0.1f);
}

TEST_F(GlPixels, ScreenshotsAreValidPngsOfTheSizeAsked) {
  UseOffscreen();
  rendertest::AddCamera(*world);
  FlatCube({0, 0, 0}, {1, 0, 0, 1});
  std::string path = testing::TempDir() + "/dp_sized.png";
  // A file left by an earlier run would satisfy the checks below without anything being written.
  std::remove(path.c_str());
  bool done = false, ok = false;
  // The callback writes to locals by reference, so the request has to finish while they are in
  // scope. The checks right after Step() expect it to have run by then.
  renderer->RequestScreenshot({path, 300, 500, [&](bool good, const std::string&) {
                                 done = true;
                                 ok = good;
                               }});
  world->Step();
  EXPECT_TRUE(done);
  EXPECT_TRUE(ok);
  int w = 0, h = 0, n = 0;
  // stbi_info reads the size without decoding the picture and returns 1 when it recognises the
  // file.
  ASSERT_EQ(stbi_info(path.c_str(), &w, &h, &n), 1);
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 500);
  auto back = Texture::Load(path, false);
  EXPECT_LT(Dist(back->GetPixel(150, 250), {1, 0, 0, 1}), 0.03f) << "the picture is the view, upright";
  // Removing the file matters for the next part, which takes a missing file as proof that nothing
  // has been written yet.
  std::remove(path.c_str());

  // Scheduled for a frame: written after that frame, not before.
  renderer->ScheduleScreenshot(path, Time::FrameCount() + 2);
  world->Step();
  // One step has passed and the target is two ahead, so there must be no file yet. The second step
  // reaches the target and writes it.
  EXPECT_NE(stbi_info(path.c_str(), &w, &h, &n), 1);
  world->Step();
  EXPECT_EQ(stbi_info(path.c_str(), &w, &h, &n), 1);
  // No size was given with the schedule, so the picture has the logical width.
  EXPECT_EQ(w, 1080);
  EXPECT_FALSE(renderer->ScreenshotsPending());
  std::remove(path.c_str());
}

TEST_F(GlPixels, ACaptureMatchesTheWindowFrameAndWorksWithoutMultisampling) {
  for (int msaa : {0, 4}) {
    SCOPED_TRACE(msaa);
    // The renderer is taken out of the world before it is destroyed, and the world is replaced
    // last, so neither is left using the other. The test guards against a first pass with no
    // renderer.
    if (renderer) world->RemoveSystem(*renderer);
    renderer.reset();
    world = std::make_unique<World>();
    UseOffscreen(540, 960, msaa);
    rendertest::AddCamera(*world, {0, 0, -3});
    FlatCube({0, 0, 0}, {0, 0, 1, 1});
    world->Step();
    // At the window's size the capture is the frame just drawn.
    auto small = renderer->Capture(*world, 540, 960);
    ASSERT_TRUE(small);
    EXPECT_LT(Dist(small->GetPixel(270, 480), {0, 0, 1, 1}), 0.03f);
    // The window has the same 9:16 shape as the logical screen, so the viewport fills it with no
    // bars.
    EXPECT_EQ(renderer->Viewport(), (PixelRect{0, 0, 540, 960}));
  }
}

TEST_F(GlPixels, StatsCountTheDrawsOfTheFrame) {
  UseOffscreen();
  rendertest::AddCamera(*world, {0, 2, -10});
  // The cubes form 4 rows of 5: i = 13 gives x = 13 % 5 - 2 = 1 and z = 13 / 5 = 2.
  for (int i = 0; i < 20; ++i) FlatCube({static_cast<float>(i % 5) - 2.0f, 0, static_cast<float>(i / 5)}, {1, 1, 1, 1});
  FlatCube({0, 0, -50}, {1, 1, 1, 1});  // behind the camera: culled
  world->Step();
  const RenderStats& s = renderer->LastFrameStats();
  EXPECT_EQ(s.objects, 20);
  // A lower bound, since the number of shadow draws is free to change.
  EXPECT_GE(s.draw_calls, 21);  // the objects and the sky, and the shadow pass
  EXPECT_GT(s.shadow_draw_calls, 0);
  // A cube has 12 triangles, so the cubes alone make 240; the sky and shadow draws must push the
  // total above that.
  EXPECT_GT(s.triangles, 20 * 12);
}

TEST_F(GlPixels, ATexturedSkyShowsItsPanoramaAroundTheCamera) {
  UseOffscreen();
  rendertest::AddCamera(*world, {0, 0, 0});  // looking along +z: the middle of the panorama
  auto panorama = std::make_shared<Texture>(4, 2);
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 2; ++y) panorama->SetPixel(x, y, x < 2 ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 0, 1, 1));
  // Point sampling keeps the border between the red and blue halves sharp; smooth filtering would
  // mix them over the wide texels of a 4-pixel picture.
  panorama->SetFilter(TextureFilter::Point);
  auto sky = std::make_shared<Material>("Panorama", ShaderKind::SkyTexture);
  sky->SetMainTexture(panorama);
  RenderSettings::SetSkybox(sky);
  auto shot = Frame();
  // Left of straight ahead is the panorama's left half, right of it the right half.
  EXPECT_GT(shot->GetPixel(300, 960).r, 0.9f);
  // Columns 300 and 780 are both 240 pixels from the centre column, 540, one on each side of the
  // border.
  EXPECT_GT(shot->GetPixel(780, 960).b, 0.9f);
}

TEST_F(GlPixels, AWindowOfAnotherShapeIsLetterboxedAndCapturesStayLogical) {
  UseOffscreen(800, 800);
  EXPECT_EQ(renderer->DrawableSize(), glm::ivec2(800, 800));
  // The 9:16 picture takes the full height of 800, so it is 800 * 9 / 16 = 450 wide, and the
  // remaining 350 is split into bars of 175.
  EXPECT_EQ(renderer->Viewport(), (PixelRect{175, 0, 450, 800}));
  rendertest::AddCamera(*world, {0, 0, -3});
  FlatCube({0, 0, 0}, {1, 0, 0, 1});
  auto shot = Frame();
  ASSERT_TRUE(shot);
  // The default capture size is the logical screen and does not follow the window, so the centre
  // is still (540, 960).
  EXPECT_EQ(shot->Width(), 1080);
  EXPECT_LT(Dist(shot->GetPixel(540, 960), {1, 0, 0, 1}), 0.03f);
  auto frame = renderer->Capture(*world, 450, 800);  // the picture as it sits in the window
  EXPECT_LT(Dist(frame->GetPixel(225, 400), {1, 0, 0, 1}), 0.03f);
}

}  // namespace
