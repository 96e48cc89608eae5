// A frame that changes nothing but a counter's digits allocates nothing on the heap: layouts are
// cached, buffers kept, the pointer routed without building anything new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "UiTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClipPlayer.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiParticleEmitter.h"

#if defined(__SANITIZE_ADDRESS__)
#define DP_UI_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DP_UI_SANITIZED 1
#endif
#endif

#ifndef DP_UI_SANITIZED
// The sanitizers bring their own operator new, so the count is only taken in plain builds.
#include "tests/support/CountingNew.h"
#endif

namespace uitest {
namespace {

using AllocationTest = UiWorld;

TEST_F(AllocationTest, SteadyFramesAllocateNothing) {
#ifdef DP_UI_SANITIZED
  GTEST_SKIP() << "allocation counts are taken in builds without sanitizers";
#else
  // A HUD: a row of buttons with captions, a counter whose digits change, a clip looping, a
  // particle effect running, a slider being dragged.
  RectTransform& row = Widget(*canvas_object, "Row", {900, 140}, {0, -700});
  row.GetSceneObject().AddComponent<HorizontalLayoutGroup>().SetSpacing(20);
  for (int i = 0; i < 4; ++i) {
    std::string name(1, static_cast<char>('A' + i));
    Image& b = ColorBox(row.GetSceneObject(), name, {10, 10}, {0, 0}, {0.3f, 0.7f, 0.4f, 1});
    b.SetSpriteName("RoundedRect");
    b.SetType(ImageType::Sliced);
    b.GetSceneObject().AddComponent<Button>();
    b.GetSceneObject().AddComponent<Shadow>();
    RectTransform& cap = Widget(b.GetSceneObject(), "Caption", {200, 100});
    cap.GetSceneObject().AddComponent<Text>().SetText("Play " + std::to_string(i));
  }
  Text& counter = Widget(*canvas_object, "Counter", {300, 100}, {300, 800}).GetSceneObject().AddComponent<Text>();
  ClipPlayer& pulse = counter.GetSceneObject().AddComponent<ClipPlayer>();
  AnimationClip clip;
  clip.Wrap = ClipWrap::Loop;
  clip.Add("", "LocalScale", {{0.0f, 1.0f}, {0.25f, 1.2f}, {0.5f, 1.0f}})
      .Add("", "Color.a", {{0.0f, 1.0f}, {0.5f, 0.5f}});
  pulse.SetClip(clip);
  pulse.Play();
  UiParticleEmitter& fx = Widget(*canvas_object, "Fx", {10, 10}).GetSceneObject().AddComponent<UiParticleEmitter>();
  fx.SetRateOverTime(60);
  RectTransform& track = Widget(*canvas_object, "Slider", {600, 40}, {0, 400});
  track.GetSceneObject().AddComponent<Image>();
  Slider& slider = track.GetSceneObject().AddComponent<Slider>();
  RectTransform& fill = Widget(track.GetSceneObject(), "Fill", {0, 0});
  fill.GetSceneObject().AddComponent<Image>().SetRaycastTarget(false);
  slider.SetFillRect(&fill);

  std::string digits = "1000";
  auto frame = [&](int i) {
    digits[3] = static_cast<char>('0' + i % 10);
    counter.SetText(digits);
    Input::QueueMove({300.0f + static_cast<float>(i % 50), 1360});
    world->Step();
    ui->BuildDrawList(*world);  // what drawing builds, without a window
  };
  Input::QueuePress({300, 1360});
  for (int i = 0; i < 120; ++i) frame(i);  // everything grows to its working size
  counting_new::allocations = 0;
  counting_new::counting = true;
  for (int i = 0; i < 120; ++i) frame(i);
  counting_new::counting = false;
  EXPECT_EQ(counting_new::allocations.load(), 0);
  EXPECT_TRUE(pulse.IsPlaying());
  EXPECT_GT(fx.ParticleCount(), 10);
  EXPECT_GT(slider.Value(), 0.0f);
  Input::QueueRelease();
  world->Step();
#endif
}

}  // namespace
}  // namespace uitest
