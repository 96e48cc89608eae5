// Frames drawn offscreen by the renderer with the interface overlay on top: the drag tutorial hand
// walking through its demonstration over a course, and a +10 label growing, hopping and flying to
// the coin counter. The pixels show each where its components put it. With DP_DOC_FRAMES_DIR set,
// the frames (and a strip of them) are written there as PNG files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "../BlocksTest.h"
#include "guidance/CTouchDragUI.h"
#include "motion/CObjectJumpTransformer.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RegisterUiTypes.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "util/CLifeController.h"
#include "util/CObjectPoolingSystem.h"

namespace {

using platform::SceneObject;
using platform::ui::Image;
using platform::ui::RectTransform;

constexpr int kShotW = 540, kShotH = 960;  // half the logical 1080 x 1920 screen
const Rgba kSkin{1.0f, 0.84f, 0.70f, 1.0f};
const Rgba kGold{1.0f, 0.80f, 0.18f, 1.0f};

// The game's own hand picture (tools/gen_guidance_resources.py): the index finger up, its tip at
// (206, 480) of 512 x 512.
std::shared_ptr<platform::ui::Sprite> HandSprite() {
  auto texture = platform::Texture::Load(std::string(DP_SOURCE_DIR) + "/assets/Resources/Textures/TutorialHand.png", false);
  return platform::ui::Sprite::FromTexture(*texture, "TutorialHand");
}

std::shared_ptr<platform::Material> Lit(const char* name, Rgba color) {
  auto m = std::make_shared<platform::Material>(name, platform::ShaderKind::Lit);
  m->SetColor(color);
  return m;
}

// An offscreen renderer with the interface on top, a camera behind and above a short course,
// a sun, and a canvas.
class OverlayFrames : public WorldTest {
 protected:
  OverlayFrames() {
    platform::Input::SetScreen({1080, 1920});
    platform::RenderSettings::Reset();
    platform::RegisterRenderTypes();
    platform::ui::RegisterUiTypes();
    platform::RenderSystemOptions options;
    options.backend = platform::RenderBackend::Offscreen;
    options.window_width = kShotW;
    options.window_height = kShotH;
    options.vsync = false;
    renderer = platform::CreateRenderSystem(options);
    world.AddSystem(*renderer);
    ui = std::make_unique<platform::ui::UiSystem>();
    ui->Attach(world, renderer.get());

    SceneObject& cam_object = world.CreateObject("Main Camera");
    cam_object.SetTag("MainCamera");
    cam_object.GetTransform().SetPosition({0, 7, -8});
    cam_object.GetTransform().LookAt({0, 0, 3});
    cam = &cam_object.AddComponent<platform::Camera>();
    SceneObject& sun = world.CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<platform::Light>();

    // A long course fading into the sky.
    SceneObject& ground = platform::CreatePrimitive(world, platform::PrimitiveType::Plane, "Ground", false);
    ground.GetTransform().SetLocalScale({6, 1, 12});
    ground.GetTransform().SetPosition({0, 0, 50});
    platform::FogSettings fog;
    fog.enabled = true;
    fog.color = {0.86f, 0.93f, 1.0f, 1.0f};
    fog.start = 12.0f;
    fog.end = 55.0f;
    platform::RenderSettings::SetFog(fog);
    ground.GetComponent<platform::MeshRenderer>()->SetSharedMaterial(Lit("Ground", {0.62f, 0.86f, 0.78f, 1}));
    const Rgba disc_colors[] = {{0.95f, 0.33f, 0.38f, 1}, {0.99f, 0.62f, 0.22f, 1}, {0.30f, 0.55f, 0.96f, 1}};
    const Vec3 disc_spots[] = {{0, 0.08f, 0}, {-1.6f, 0.08f, 3.5f}, {1.6f, 0.08f, 3.5f}};
    for (int i = 0; i < 3; ++i) {
      SceneObject& d = platform::CreatePrimitive(world, platform::PrimitiveType::Cylinder, "Disc", false);
      d.GetTransform().SetLocalScale({0.9f, 0.08f, 0.9f});
      d.GetTransform().SetPosition(disc_spots[i]);
      d.GetComponent<platform::MeshRenderer>()->SetSharedMaterial(Lit("Disc", disc_colors[i]));
    }

    canvas = &world.CreateObject("Canvas");
    canvas->AddComponent<platform::ui::Canvas>();
  }
  ~OverlayFrames() override {
    ui->Detach();
    world.RemoveSystem(*renderer);
    platform::RenderSettings::Reset();
    platform::Log::SetEnabled(true);
  }

  std::shared_ptr<platform::Texture> Shot() { return renderer->Capture(world, kShotW, kShotH); }
  // The picture's pixel under logical screen pixel `p`.
  static Rgba At(const platform::Texture& t, Vec2 p) {
    return t.GetPixel(static_cast<int>(p.x * kShotW / 1080.0f), static_cast<int>(p.y * kShotH / 1920.0f));
  }
  // Whether any pixel within `radius` logical pixels of `p` is near `color`.
  static bool Near(const platform::Texture& t, Vec2 p, Rgba color, float radius, float tolerance = 0.12f) {
    for (float dy = -radius; dy <= radius; dy += 4)
      for (float dx = -radius; dx <= radius; dx += 4)
        if (glm::distance(Vec3(At(t, p + Vec2(dx, dy))), Vec3(color)) < tolerance) return true;
    return false;
  }
  void Keep(const std::shared_ptr<platform::Texture>& shot, const std::string& name) {
    frames.push_back(shot);
    if (const char* dir = std::getenv("DP_DOC_FRAMES_DIR")) shot->SavePng(std::string(dir) + "/" + name + ".png");
  }
  // The kept frames side by side at half their size, written as `name`.png.
  void Strip(const std::string& name) {
    const char* dir = std::getenv("DP_DOC_FRAMES_DIR");
    if (dir == nullptr || frames.empty()) return;
    const int w = kShotW / 2, h = kShotH / 2, gap = 8;
    const int total = static_cast<int>(frames.size()) * (w + gap) - gap;
    platform::Texture strip(total, h);
    std::vector<glm::vec4> px(static_cast<size_t>(total) * h, glm::vec4(1.0f));
    for (size_t f = 0; f < frames.size(); ++f)
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          px[static_cast<size_t>(y) * total + f * (w + gap) + x] =
              frames[f]->GetPixelBilinear((x + 0.5f) / w, (y + 0.5f) / h);
    strip.SetPixels(px);
    strip.SavePng(std::string(dir) + "/" + name + ".png");
  }

  std::unique_ptr<platform::RenderSystem> renderer;
  std::unique_ptr<platform::ui::UiSystem> ui;
  platform::Camera* cam = nullptr;
  SceneObject* canvas = nullptr;
  std::vector<std::shared_ptr<platform::Texture>> frames;
};

TEST_F(OverlayFrames, TheTutorialHandIsDrawnWhereItsPhasesPutIt) {
  ASSERT_FALSE(renderer->IsNull()) << renderer->Description();
  platform::ui::SpriteLibrary::Register(HandSprite());
  SceneObject& indicator = world.CreateObject("TapAndDragIndicator", canvas);
  indicator.SetActive(false);
  SceneObject& hand_object = world.CreateObject("Hand", &indicator);
  RectTransform& hand = hand_object.AddComponent<RectTransform>();
  hand.SetSizeDelta({300, 300});
  hand.SetPivot({206.0f / 512.0f, 480.0f / 512.0f});  // the fingertip touches
  Image& picture = hand_object.AddComponent<Image>();
  picture.SetSpriteName("TutorialHand");
  picture.SetRaycastTarget(false);
  auto& tutorial = indicator.AddComponent<CTouchDragUI>();
  tutorial.TouchDragTransform = &hand;
  world.Step();
  // The rear disc and the point 2 m below it, as the disc game passes them.
  tutorial.SetDragPositions({0, 0, 0}, {0, -2, 0});
  indicator.SetActive(true);

  struct Moment {
    float at;          // seconds into the demonstration
    const char* name;  // of the frame file
  };
  const Vec2 tap(cam->WorldToScreenPoint({0, 0, 0})), pulled(cam->WorldToScreenPoint({0, -2, 0}));
  const float finger = 0.38f * 300.0f;  // from the fingertip down to the middle of the finger, pixels
  Vec2 last(-1000.0f);
  int step = 0;
  for (Moment m : {Moment{0.55f, "hand-1-enter"}, Moment{1.6f, "hand-2-press"}, Moment{2.35f, "hand-3-drag"},
                   Moment{3.0f, "hand-4-release"}}) {
    SCOPED_TRACE(m.name);
    for (; step * 0.02f < m.at - 1e-4f; ++step) world.Step();
    const Vec3 tip3 = hand.GetTransform().Position();
    const Vec2 tip(tip3.x, tip3.y);
    const float scale = hand.LocalScale().x;
    auto shot = Shot();
    ASSERT_TRUE(shot);
    // Skin under the finger where the hand is now, and none where it was.
    EXPECT_TRUE(Near(*shot, tip - Vec2(0, finger * scale), kSkin, 6)) << tip.x << ", " << tip.y;
    if (glm::distance(last, tip) > 200.0f) {
      EXPECT_FALSE(Near(*shot, last, kSkin, 6));
    }
    last = tip - Vec2(0, finger * scale);
    Keep(shot, m.name);
  }
  // The press and the drag happened between the disc and the point below it.
  EXPECT_GT(tap.y, pulled.y);
  Strip("tutorial-hand");
}

TEST_F(OverlayFrames, ARewardLabelGrowsHopsAndFliesToTheCoinCounter) {
  ASSERT_FALSE(renderer->IsNull()) << renderer->Description();
  platform::Random::Seed(3);
  world.CreateObject("Pool").AddComponent<CObjectPoolingSystem>();
  platform::Log::SetEnabled(true);

  // The coin counter, top right: a dark pill with a coin and the total.
  SceneObject& counter = world.CreateObject("Counter", canvas);
  RectTransform& counter_rect = counter.AddComponent<RectTransform>();
  counter_rect.SetAnchors({1, 1}, {1, 1});
  counter_rect.SetSizeDelta({300, 120});
  counter_rect.SetAnchoredPosition({-190, -120});
  Image& pill = counter.AddComponent<Image>();
  pill.SetSpriteName("RoundedRect");
  pill.SetType(platform::ui::ImageType::Sliced);
  pill.SetColor({0.18f, 0.20f, 0.33f, 0.85f});
  Image& coin_icon = world.CreateObject("Coin", &counter).AddComponent<Image>();
  coin_icon.SetSpriteName("Circle");
  coin_icon.SetColor(kGold);
  coin_icon.GetRectTransform().SetSizeDelta({84, 84});
  coin_icon.GetRectTransform().SetAnchoredPosition({-88, 0});
  auto& total = world.CreateObject("Total", &counter).AddComponent<platform::ui::Text>();
  total.SetText("120");
  total.SetFontSize(72);
  total.SetStyle(platform::ui::FontStyle::Bold);
  total.SetAlignment(platform::ui::TextAnchor::MiddleLeft);
  total.SetHorizontalOverflow(platform::ui::HorizontalWrapMode::Overflow);
  total.GetRectTransform().SetSizeDelta({180, 100});
  total.GetRectTransform().SetAnchoredPosition({52, 0});

  // A coin lying on the course in front of the rear disc.
  SceneObject& coin = platform::CreatePrimitive(world, platform::PrimitiveType::Cylinder, "CoinOnCourse", false);
  coin.GetTransform().SetLocalScale({0.6f, 0.05f, 0.6f});
  coin.GetTransform().SetPosition({0.7f, 0.32f, 1.8f});
  coin.GetTransform().SetEulerAngles({80, 20, 0});
  coin.GetComponent<platform::MeshRenderer>()->SetSharedMaterial(Lit("Coin", kGold));
  world.Step();

  // The +10 label, made as the gameplay interface makes it: it grows from nothing while it hops,
  // then flies to the counter.
  SceneObject& label = world.CreateObject("+10", canvas);
  RectTransform& label_rect = label.AddComponent<RectTransform>();
  label_rect.SetSizeDelta({260, 120});
  auto& text = label.AddComponent<platform::ui::Text>();
  text.SetText("+10");
  text.SetFontSize(96);
  text.SetStyle(platform::ui::FontStyle::Bold);
  text.SetColor(kGold);
  text.SetAlignment(platform::ui::TextAnchor::MiddleCenter);
  label.AddComponent<platform::ui::Shadow>().SetEffectDistance({4, -6});
  const Vec3 coin_screen = cam->WorldToScreenPoint(coin.GetTransform().Position());
  label.GetTransform().SetPosition({coin_screen.x, coin_screen.y, 0});
  auto& life = label.AddComponent<CLifeController>();
  life.DestroyObjectWhenFinished = false;
  life.LifeTimeSec = 0.5f;
  life.ScaleTimeSec = 0.35f;
  life.StartScale = Vec3(0.0f);
  life.EndScale = Vec3(1.0f);
  auto& flight = label.AddComponent<CObjectJumpTransformer>();
  flight.DestroyObjectWhenFinished = true;
  flight.TravelTimeSec = 0.35f;
  flight.StartPoint = label.GetTransform().Position();
  flight.EndPoint = counter.GetTransform().Position();
  label.GetTransform().SetLocalScale(Vec3(0.0f));

  const Vec2 from(coin_screen.x, coin_screen.y), to(counter.GetTransform().Position());
  float highest = 0.0f;
  int step = 0;
  for (float at : {0.12f, 0.26f, 0.5f, 0.66f, 0.78f}) {
    for (; step * 0.02f < at - 1e-4f; ++step) {
      world.Step();
      highest = std::max(highest, label.GetTransform().Position().y - from.y);
    }
    SCOPED_TRACE(at);
    ASSERT_TRUE(label.ActiveSelf());
    const Vec2 p(label.GetTransform().Position());
    auto shot = Shot();
    ASSERT_TRUE(shot);
    if (label.GetTransform().LocalScale().x > 0.5f) {
      EXPECT_TRUE(Near(*shot, p, kGold, 40, 0.2f)) << p.x << ", " << p.y;
    }
    Keep(shot, "label-" + std::to_string(frames.size() + 1));
  }
  EXPECT_GT(highest, 120.0f) << "it hopped";
  Frames(10);
  EXPECT_FALSE(label.ActiveSelf()) << "arrived and handed back";
  // Its last drawn step was one frame short of the counter.
  EXPECT_LT(glm::distance(Vec2(label.GetTransform().Position()), to), 80.0f);
  Strip("label-to-counter");
}

}  // namespace
