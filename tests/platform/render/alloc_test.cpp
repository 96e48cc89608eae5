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

namespace {
std::atomic<bool> counting{false};
std::atomic<long long> allocations{0};
}  // namespace

// Counting replacements of the global allocation functions, the nothrow ones included; delete
// matches new (malloc/free), so sanitizers see consistent pairs.
void* operator new(std::size_t n) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {
using namespace platform;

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
      d.GetTransform().SetPosition({static_cast<float>(i % 8) - 4.0f, 0.1f, static_cast<float>(i / 8)});
      if (i % 3 == 0) d.GetComponent<MeshRenderer>()->GetMaterial().SetColor({1, 0.5f, 0.5f, 1});
      if (i % 5 == 0) d.AddComponent<BlobShadow>();
    }
    for (int i = 0; i < 3; ++i) {
      LineRenderer& l = world->CreateObject("Line").AddComponent<LineRenderer>();
      l.SetPositions({{-1, 0.05f, static_cast<float>(i)}, {1, 0.05f, static_cast<float>(i) + 1}});
    }
    ParticleSystem& ps = world->CreateObject("Fountain").AddComponent<ParticleSystem>();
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
    PostProcessing& post = Camera::Main(*world)->GetSceneObject().AddComponent<PostProcessing>();
    post.BloomEnabled = post.VignetteEnabled = post.MotionBlurEnabled = true;
    post.MotionBlurAmount = 0.3f;
    renderer->AddOverlay(quad);
    FogSettings fog;
    fog.enabled = true;
    RenderSettings::SetFog(fog);
  }
  long long CountSteadyFrames() {
    for (int i = 0; i < 130; ++i) Move();
    allocations = 0;
    counting = true;
    for (int i = 0; i < 60; ++i) Move();
    counting = false;
    renderer->RemoveOverlay(quad);
    return allocations.load();
  }
  void Move() {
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
  EXPECT_GT(renderer->LastFrameStats().particles, 0);
}

}  // namespace
