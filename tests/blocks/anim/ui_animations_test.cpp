/*
 * Checks the widget animations of CUIAnimations and the unfolding of CUIAnimatedFadeIn by stepping
 * a world with a fixed frame time and reading the scale, text, fill, colour, alpha or size after
 * chosen frames. Scale, text, fill, colour and group alpha are separate channels: a restart
 * replaces only the animation on its own channel, and each has its own finished list, which
 * outlives single animations. Progress moves by rate × frame time, first inside the call, and the
 * end value and the callbacks follow one frame after progress has reached 1. The expected numbers
 * therefore depend on the frame time each fixture passes to WorldTest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../BlocksTest.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/anim/CUIAnimatedFadeIn.h"
#include "ui/anim/CUIAnimations.h"

namespace {

using platform::SceneObject;

// A widget with every channel's target, on quarter-second frames (exact progress sums).
class UIAnimations : public WorldTest {
 protected:
  UIAnimations() : WorldTest(0.25) {
    SceneObject& w = world.CreateObject("Widget");
    rect = &w.AddComponent<platform::ui::RectTransform>();
    group = &w.AddComponent<platform::ui::CanvasGroup>();
    text = &world.CreateObject("Count", &w).AddComponent<platform::ui::Text>();
    image = &world.CreateObject("Bar", &w).AddComponent<platform::ui::Image>();
    anim = &w.AddComponent<CUIAnimations>();
    // The targets are plain pointers set by hand; a channel whose pointer is null reports it
    // instead of animating.
    anim->m_RectTransform = rect;
    anim->m_Text = text;
    anim->m_Image = image;
    anim->m_CanvasGroup = group;
    // Gives the world a frame time of 0.25 s before any animation starts, since the first step
    // inside a call already uses it.
    Frames(1);
  }
  float ScaleNow() const { return rect->LocalScale().x; }

  platform::ScopedLogCapture capture;
  platform::ui::RectTransform* rect;
  platform::ui::CanvasGroup* group;
  platform::ui::Text* text;
  platform::ui::Image* image;
  CUIAnimations* anim;
};

TEST_F(UIAnimations, CounterShowsRoundedWholeNumbersThenExactlyItsEnd) {
  std::vector<std::string> shown;
  anim->AnimateCounterText(0, 100);  // InOutCubic at t = 0.375, 0.75, 1.125
  shown.push_back(text->GetText());
  for (int i = 0; i < 4; ++i) {
    Frames(1);
    shown.push_back(text->GetText());
  }
  // Past t = 1 the curve bends back, so 95 is shown before the end value puts 100 there; the last
  // entry shows that it stays.
  EXPECT_EQ(shown, (std::vector<std::string>{"32", "84", "95", "100", "100"}));
  EXPECT_EQ(anim->GetCounterTextVal(), 0);  // the two-value form leaves it alone

  anim->AnimateCounterText(-3, -10);
  Frames(3);
  EXPECT_EQ(text->GetText(), "-10");
}

TEST_F(UIAnimations, CounterFromItsLastValueSkipsARepeatAndTheTwoValueFormDoesNotMoveIt) {
  int ends = 0;
  anim->SetOnTextAnimationFinished([&] { ++ends; });
  anim->AnimateCounterText(5);
  EXPECT_EQ(anim->GetCounterTextVal(), 5);  // at once, before the animation has run
  // Three frames reach the end and the fourth is spare.
  Frames(4);
  EXPECT_EQ(text->GetText(), "5");
  EXPECT_EQ(ends, 1);

  anim->AnimateCounterText(5);  // nothing
  Frames(4);
  EXPECT_EQ(ends, 1);

  // Leaves the label at 8 while the remembered value is still 5, so the next call is not taken for
  // a repeat.
  anim->AnimateCounterText(2, 8);
  Frames(4);
  EXPECT_EQ(text->GetText(), "8");
  EXPECT_EQ(ends, 2);
  anim->AnimateCounterText(8);  // still animates: from 5, the last value sent
  // The curve gives about 0.32 here, so the label drops from 8 to 5 + round(3 × 0.32) = 6.
  EXPECT_EQ(text->GetText(), std::to_string(5 + static_cast<int>(std::lround(3 * Easing::InOutCubic(0.375f)))));
  Frames(4);
  EXPECT_EQ(text->GetText(), "8");
  EXPECT_EQ(ends, 3);
}

TEST_F(UIAnimations, ScaleRestartCancelsWithoutCallbackAndStartsFromItsOwnFrom) {
  std::vector<std::string> ends;
  anim->SetOnScaleAnimationFinished([&] { ends.push_back("scale"); });
  anim->ScaleFromToLinear(1.0f, 2.0f, 1.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(ScaleNow(), 1.5f);
  anim->ScaleFromTo(4.0f, 3.0f, 2.0f, Easing::InQuadratic);  // 4 - 0.25 at once
  EXPECT_FLOAT_EQ(ScaleNow(), 3.75f);
  EXPECT_EQ(rect->LocalScale(), Vec3(3.75f));  // uniform
  Frames(1);
  EXPECT_FLOAT_EQ(ScaleNow(), 3.0f);
  // The scale has arrived at t = 1, but the callback belongs to the next frame.
  EXPECT_TRUE(ends.empty());
  Frames(1);
  EXPECT_EQ(ends, (std::vector<std::string>{"scale"}));
  Frames(5);
  EXPECT_EQ(ends.size(), 1u);
}

TEST_F(UIAnimations, ElasticScalesOvershootAndEndExactly) {
  anim->ScaleZeroOneElastic();  // rate 0.8: t = 0.2 first, near the curve's peak
  EXPECT_FLOAT_EQ(ScaleNow(), Easing::ElasticOutSmall(0.2f));
  EXPECT_GT(ScaleNow(), 1.15f);
  // t runs through 0.4, 0.6, 0.8 and 1 in four frames, and the fifth sets the exact end.
  Frames(5);
  EXPECT_EQ(ScaleNow(), 1.0f);

  anim->ScaleFromToElasticOut(2.0f, 4.0f, 0.8f);
  EXPECT_FLOAT_EQ(ScaleNow(), 2.0f + 2.0f * Easing::ElasticOutSmall(0.2f));
}

TEST_F(UIAnimations, FillChannelCurvesAndTheirPresets) {
  int ends = 0;
  anim->SetOnFillAnimationFinished([&] { ++ends; });
  anim->FillImageOneZero();  // rate 3: t = 0.75, 1.5, then the end: about 0.33 s
  // The curve is run backwards: the progress is 1 - OutCubicSmall(1 - t), and at t = 0.75 that
  // takes OutCubicSmall at 0.25.
  EXPECT_NEAR(image->FillAmount(), 1.0f - (1.0f - Easing::OutCubicSmall(0.25f)), 1e-6f);
  Frames(1);
  EXPECT_EQ(ends, 0);
  Frames(1);
  EXPECT_EQ(image->FillAmount(), 0.0f);
  EXPECT_EQ(ends, 1);

  anim->FillImageZeroOne();  // rate 1.5: t = 0.375, 0.75, 1.125, then the end
  EXPECT_FLOAT_EQ(image->FillAmount(), Easing::ElasticOutSmall(0.375f));
  Frames(1);  // asks for more than 1; the image holds 1
  EXPECT_GT(Easing::ElasticOutSmall(0.75f), 1.0f);
  EXPECT_EQ(image->FillAmount(), 1.0f);
  EXPECT_EQ(ends, 1);
  Frames(2);  // about 0.67 s
  EXPECT_EQ(image->FillAmount(), 1.0f);
  EXPECT_EQ(ends, 2);

  anim->FillImageFromToLinear(0.2f, 0.6f, 2.0f);
  EXPECT_FLOAT_EQ(image->FillAmount(), 0.4f);
}

TEST_F(UIAnimations, FillAndColourShareTheImageButRunSideBySide) {
  image->SetColor(Rgba(1, 1, 1, 0.5f));
  std::vector<std::string> ends;
  anim->SetOnFillAnimationFinished([&] { ends.push_back("fill"); });
  anim->SetOnColorAnimationFinished([&] { ends.push_back("color"); });
  anim->FillImageFromToLinear(0.0f, 1.0f, 1.0f);
  anim->ColorCurrentToLinear(Rgba(0, 0, 1, 1), 2.0f);  // from the colour now, alpha included
  EXPECT_EQ(image->Color(), Rgba(0.5f, 0.5f, 1.0f, 0.75f));
  EXPECT_FLOAT_EQ(image->FillAmount(), 0.25f);
  // Colour goes from t = 0.5 to 1 and then ends, while fill at half the rate only gets from 0.25
  // to 0.75.
  Frames(2);
  EXPECT_EQ(ends, (std::vector<std::string>{"color"}));
  EXPECT_EQ(image->Color(), Rgba(0, 0, 1, 1));
  EXPECT_FLOAT_EQ(image->FillAmount(), 0.75f);
  Frames(2);
  EXPECT_EQ(ends, (std::vector<std::string>{"color", "fill"}));

  anim->ColorFromToLinear(Rgba(0), Rgba(1), 4.0f);
  // Rate 4 × 0.25 s is a whole unit of progress, so the target colour is there before any frame
  // runs.
  EXPECT_EQ(image->Color(), Rgba(1));
}

TEST_F(UIAnimations, GroupAlphaIsLinear) {
  anim->GroupAlphaFromToLinear(1.0f, 0.0f, 2.0f);
  EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);
  Frames(2);
  EXPECT_EQ(group->Alpha(), 0.0f);
}

class ScaleDownUp : public WorldTest {};  // frames of 1/50 s

TEST_F(ScaleDownUp, DipsQuicklyThenSwingsBackToOne) {
  int ends = 0;
  SceneObject& w = world.CreateObject("W");
  auto& r = w.AddComponent<platform::ui::RectTransform>();
  auto& a = w.AddComponent<CUIAnimations>();
  a.m_RectTransform = &r;
  a.SetOnScaleAnimationFinished([&] { ++ends; });
  // Sets the frame time to 0.02 s, which the first step inside the call below depends on.
  world.Step();

  std::vector<float> s;
  a.ScaleDownUpElastic(0.8f);
  s.push_back(r.LocalScale().x);
  // Stops at the callback, so the last sample is the end value; the limit of 60 keeps a broken
  // animation from looping for ever, where 46 steps are enough.
  for (int i = 0; i < 60 && ends == 0; ++i) {
    world.Step();
    s.push_back(r.LocalScale().x);
  }
  ASSERT_EQ(ends, 1);
  EXPECT_NEAR(s[0], 0.8f + 0.2f * Easing::OutCubicSmall(0.7f), 1e-5f);  // t = 0.3
  EXPECT_NEAR(s[3], 0.8f + 0.2f * Easing::OutCubicSmall(1.0f - 1.2f), 1e-5f);  // t = 1.2, past the bottom
  // The dip runs at rate 15 (0.3 per frame) and the way back at 1.2 (0.024 per frame). The second
  // phase takes its first step in the frame that ends the first, so no sample rests at 0.8, and
  // the finished list runs only after the second.
  EXPECT_NEAR(s[4], 0.8f + 0.2f * Easing::ElasticOutSmall(0.024f), 1e-5f);  // phase two at once
  EXPECT_EQ(s.back(), 1.0f);
  // Phase two: 1 / (0.02 x 1.2) steps, about 0.83 s; its peak 17 % of the distance past 1.
  EXPECT_EQ(s.size(), 4u + 42u + 1u);
  // Skips the four samples of the dip.
  const float peak = *std::max_element(s.begin() + 4, s.end());
  EXPECT_NEAR(peak, 0.8f + 0.2f * 1.17f, 0.002f);
}

TEST_F(UIAnimations, FinishedListsPerChannelSetAddAndReset) {
  // Wraps one channel's methods so that the same script can run on all five.
  struct Channel {
    const char* name;
    std::function<void(OnUIAnimationFinishedDelegate)> set, add;
    std::function<void()> reset, start;
  };
  const std::vector<Channel> channels = {
      {"Scale", [&](auto c) { anim->SetOnScaleAnimationFinished(c); }, [&](auto c) { anim->AddOnScaleAnimationFinished(c); },
       [&] { anim->ResetOnScaleAnimationFinished(); }, [&] { anim->ScaleFromToLinear(0, 1, 4); }},
      {"Text", [&](auto c) { anim->SetOnTextAnimationFinished(c); }, [&](auto c) { anim->AddOnTextAnimationFinished(c); },
       [&] { anim->ResetOnTextAnimationFinished(); }, [&] { anim->AnimateCounterText(0, 1); }},
      {"Fill", [&](auto c) { anim->SetOnFillAnimationFinished(c); }, [&](auto c) { anim->AddOnFillAnimationFinished(c); },
       [&] { anim->ResetOnFillAnimationFinished(); }, [&] { anim->FillImageFromToLinear(0, 1, 4); }},
      {"Color", [&](auto c) { anim->SetOnColorAnimationFinished(c); }, [&](auto c) { anim->AddOnColorAnimationFinished(c); },
       [&] { anim->ResetOnColorAnimationFinished(); }, [&] { anim->ColorFromToLinear(Rgba(0), Rgba(1), 4); }},
      {"GroupAlpha", [&](auto c) { anim->SetOnGroupAlphaAnimationFinished(c); },
       [&](auto c) { anim->AddOnGroupAlphaAnimationFinished(c); }, [&] { anim->ResetOnGroupAlphaAnimationFinished(); },
       [&] { anim->GroupAlphaFromToLinear(0, 1, 4); }},
  };
  for (const Channel& ch : channels) {
    SCOPED_TRACE(ch.name);
    std::string log;
    auto run = [&] {
      ch.start();
      // Enough for the slowest channel: the counter ends in the third frame, the others, at rate
      // 4, in the first.
      Frames(4);
    };
    ch.set([&] { log += "a"; });
    ch.add([&] { log += "b"; });
    run();
    EXPECT_EQ(log, "ab");
    run();  // the list persists
    EXPECT_EQ(log, "abab");
    // Set replaces the whole list, so both "a" and "b" fall silent.
    ch.set([&] { log += "c"; });
    run();
    EXPECT_EQ(log, "ababc");
    // Also drops the listener that refers to this round's `log` before the string goes out of
    // scope.
    ch.reset();
    run();
    EXPECT_EQ(log, "ababc");
  }
}

TEST_F(UIAnimations, AMissingTargetIsReportedAndNothingElseHappens) {
  anim->m_Text = nullptr;
  anim->m_CanvasGroup = nullptr;
  anim->AnimateCounterText(0, 10);
  anim->GroupAlphaFromToLinear(0, 1, 1);
  // One message per refused call, in call order, naming the object and the field.
  EXPECT_EQ(capture.Sink().Messages(platform::LogChannel::Diagnostics),
            (std::vector<std::string>{"CUIAnimations on 'Widget': m_Text is not assigned!",
                                      "CUIAnimations on 'Widget': m_CanvasGroup is not assigned!"}));
}

// ---------------------------------------------------------------- unfold

class AnimatedFadeIn : public WorldTest {
 protected:
  // A sixteenth of a second is exact in binary too, and makes the 0.25 s delay four frames.
  AnimatedFadeIn() : WorldTest(0.0625) {}
};

TEST_F(AnimatedFadeIn, CollapsesAfterAFrameWaitsThenUnfoldsItsWidthElastically) {
  SceneObject& row = world.CreateObject("Row");
  auto& rect = row.AddComponent<platform::ui::RectTransform>();
  rect.SetSizeDelta({300, 60});
  auto& fade = row.AddComponent<CUIAnimatedFadeIn>();
  Frames(1);
  fade.Animate(0.25f);
  // The size is still whole inside the call; the collapse comes with the next frame.
  EXPECT_EQ(rect.SizeDelta(), Vec2(300, 60));
  Frames(1);
  EXPECT_EQ(rect.SizeDelta(), Vec2(0, 0));
  Frames(3);  // the delay
  EXPECT_EQ(rect.SizeDelta(), Vec2(0, 0));
  std::vector<float> widths;
  for (int i = 0; i < 7; ++i) {  // rate 3: t = 0.1875, 0.375, ... 1.125, then the end
    Frames(1);
    widths.push_back(rect.SizeDelta().x);
    // Only the width is eased; the height is back at its full 60 from the first unfolding step.
    EXPECT_EQ(rect.SizeDelta().y, 60.0f);
  }
  EXPECT_NEAR(widths[0], 300 * Easing::ElasticOutBig(0.1875f), 1e-3f);
  EXPECT_GT(widths[0], 300.0f);  // the overshoot
  EXPECT_NEAR(widths[5], 300 * Easing::ElasticOutBig(1.125f), 1e-2f);
  // The seventh frame replaces the curve's value at t = 1.125 with the exact original width.
  EXPECT_EQ(widths[6], 300.0f);
}

TEST_F(AnimatedFadeIn, WithoutARectangleItSaysSo) {
  platform::ScopedLogCapture capture;
  SceneObject& row = world.CreateObject("Row");
  // No frame is stepped, so the message has to come during the call.
  row.AddComponent<CUIAnimatedFadeIn>().Animate(0.0f);
  EXPECT_TRUE(capture.Sink().Contains("CUIAnimatedFadeIn on 'Row': no RectTransform to unfold"));
}

}  // namespace
