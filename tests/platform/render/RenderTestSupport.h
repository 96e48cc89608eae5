#pragma once
// Shared set-up of the render tests: a world on a fixed clock, the logical screen, and the
// renderer of either backend.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"

namespace rendertest {

// A camera object at `position` looking along +z unless turned, tagged as the main camera.
inline platform::Camera& AddCamera(platform::World& world, glm::vec3 position = {0.0f, 0.0f, -5.0f}) {
  platform::SceneObject& o = world.CreateObject("Main Camera");
  o.SetTag("MainCamera");
  o.GetTransform().SetPosition(position);
  return o.AddComponent<platform::Camera>();
}

// An unlit material of one colour: its pixels read back as that colour exactly.
inline std::shared_ptr<platform::Material> Flat(glm::vec4 color) {
  auto m = std::make_shared<platform::Material>("Flat", platform::ShaderKind::Unlit);
  m->SetColor(color);
  return m;
}

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Input::SetScreen({1080, 1920});
    platform::RenderSettings::Reset();
    platform::RegisterRenderTypes();
    world = std::make_unique<platform::World>();
  }
  void TearDown() override {
    if (renderer) world->RemoveSystem(*renderer);
    world.reset();
    renderer.reset();
    platform::RenderSettings::Reset();
  }
  platform::RenderSystem& UseRenderer(platform::RenderBackend backend, int w = 540, int h = 960, int msaa = 4) {
    platform::RenderSystemOptions o;
    o.backend = backend;
    o.window_width = w;
    o.window_height = h;
    o.msaa = msaa;
    o.vsync = false;
    renderer = platform::CreateRenderSystem(o);
    world->AddSystem(*renderer);
    return *renderer;
  }
  // The GL renderer on SDL's offscreen driver; the test fails if it cannot start.
  platform::RenderSystem& UseOffscreen(int w = 540, int h = 960, int msaa = 4) {
    platform::RenderSystem& r = UseRenderer(platform::RenderBackend::Offscreen, w, h, msaa);
    EXPECT_STREQ(r.BackendName(), "gl") << r.Description();
    return r;
  }
  std::unique_ptr<platform::World> world;
  std::unique_ptr<platform::RenderSystem> renderer;
};

inline glm::vec4 Px(const platform::Texture& t, int x, int y) { return t.GetPixel(x, y); }

}  // namespace rendertest
