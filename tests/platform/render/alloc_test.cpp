// A steady frame allocates nothing on the heap, on either backend: a busy scene with shadows,
// lines, looping particles, blob shadows, a shaking rig, post-processing and an overlay.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "RenderTestSupport.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostProcessing.h"

#include "tests/support/CountingNew.h"

namespace {
using namespace platform;

// Fills a scene with many render features at once, lets it run until it has settled, then requires
// that 60 further frames make no heap allocation. A test must choose its backend before building
// the scene, because the overlay is registered with the renderer. Allocations are tallied in
// global counters, which are cleared and switched on just around the measured frames. This
// translucent overlay quad belongs to the fixture and is taken off the renderer once counting
// ends.
class Quad final : public OverlayLayer {
 public:
  void DrawOverlay(OverlayCanvas& c) override { c.DrawQuad({{10, 10}, {200, 100}}, {1, 1, 1, 0.5f}); }
};

class SteadyFrames : public rendertest::WorldTest {
 protected:
  void BuildBusyScene() {
    rendertest::AddCamera(*world, {0, 5, -8}).GetTransform().LookAt({0, 0, 3});
    world->CreateObject("Sun").AddComponent<Light>().GetTransform().SetEulerAngles({50, 20, 0});
    for (int i = 0; i < 40; ++i) {
      SceneObject& d = CreatePrimitive(*world, i % 2 ? PrimitiveType::Disc : PrimitiveType::Cube, "Thing", false);
      // Lays the objects out in rows of eight: index 19 lands at x = -1, z = 2. The division for z
      // must stay in integers to give whole rows.
      d.GetTransform().SetPosition({static_cast<float>(i % 8) - 4.0f, 0.1f, static_cast<float>(i / 8)});
      if (i % 3 == 0) d.GetComponent<MeshRenderer>()->GetMaterial().SetColor({1, 0.5f, 0.5f, 1});
      if (i % 5 == 0) d.AddComponent<BlobShadow>();
    }
    for (int i = 0; i < 3; ++i) {
      LineRenderer& l = world->CreateObject("Line").AddComponent<LineRenderer>();
      l.SetPositions({{-1, 0.05f, static_cast<float>(i)}, {1, 0.05f, static_cast<float>(i) + 1}});
    }
    ParticleSystem& ps = world->CreateObject("Fountain").AddComponent<ParticleSystem>();
    // 100 particles a second living 0.5 s keep about 50 alive, with births and deaths going on
    // during the measured frames.
    ps.RateOverTime = 100.0f;
    ps.StartLifetime = FloatRange::Constant(0.5f);
    SceneObject& rig = world->CreateObject("Rig");
    rig.AddComponent<ShotSelector>();
    SceneObject& v = world->CreateObject("VCam", &rig);
    VirtualCamera& vcam = v.AddComponent<VirtualCamera>();
    v.AddComponent<FollowOffset>();
    PerlinNoise& n = v.AddComponent<PerlinNoise>();
    n.AmplitudeGain = 3.0f;
    target = &world->CreateObject("Target");
    vcam.SetTarget(target);
    // The main camera is dereferenced unchecked, so it has to be added first, as the top of this
    // method does.
    PostProcessing& post = Camera::Main(*world)->GetSceneObject().AddComponent<PostProcessing>();
    post.BloomEnabled = post.VignetteEnabled = post.MotionBlurEnabled = true;
    post.MotionBlurAmount = 0.3f;
    renderer->AddOverlay(quad);
    FogSettings fog;
    fog.enabled = true;
    RenderSettings::SetFog(fog);
  }
  long long CountSteadyFrames() {
    // Warm-up frames, so that storage which grows on first use reaches its final size before
    // counting.
    for (int i = 0; i < 130; ++i) Move();
    counting_new::allocations = 0;
    counting_new::counting = true;
    for (int i = 0; i < 60; ++i) Move();
    // Switched off before the overlay is removed, so that the removal is not counted.
    counting_new::counting = false;
    renderer->RemoveOverlay(quad);
    return counting_new::allocations.load();
  }
  void Move() {
    // Keeps the followed target moving, so the camera rig has a new position to work out each
    // frame.
    target->GetTransform().Translate({0, 0, 0.02f}, Space::World);
    world->Step();
  }
  Quad quad;
  SceneObject* target = nullptr;
};

TEST_F(SteadyFrames, TheNullBackendAllocatesNothing) {
  UseRenderer(RenderBackend::Null);
  BuildBusyScene();
  EXPECT_EQ(CountSteadyFrames(), 0);
}

TEST_F(SteadyFrames, TheGlBackendAllocatesNothing) {
  UseOffscreen();
  BuildBusyScene();
  EXPECT_EQ(CountSteadyFrames(), 0);
  // Guards against passing on a scene that drew no particles.
  EXPECT_GT(renderer->LastFrameStats().particles, 0);
}

}  // namespace
