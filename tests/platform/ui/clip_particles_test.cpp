// The clip player (sampling between keys, play, stop, wrap, hiding its object) and the UI particle
// emitter (bursts, rates, lifetimes, activation).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ClipPlayer.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiParticleEmitter.h"

namespace uitest {
namespace {

using ::testing::HasSubstr;

// Three keys form a rise from 0 to 10 and a fall to 4, so one curve serves the held ends, both
// segments and the three interpolation modes.
TEST(ClipCurveTest, ValuesBetweenKeysByInterpolation) {
  ClipCurve c;
  c.Keys = {{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 10.0f, 0.0f, 0.0f}, {2.0f, 4.0f, 0.0f, 0.0f}};
  struct Case {
    ClipInterpolation mode;
    float t;
    float expected;
  };
  // Linear at 1.5 is halfway from 10 to 4, so 7. Constant holds the earlier key until the next
  // key's exact time, hence 0 at 0.99 but 10 at 1.0. Smooth with flat tangents follows 3t^2 -
  // 2t^3, which at 0.25 is 0.15625, giving 1.5625.
  const Case cases[] = {
      {ClipInterpolation::Linear, -1.0f, 0.0f},   // before the first key: held
      {ClipInterpolation::Linear, 0.25f, 2.5f},
      {ClipInterpolation::Linear, 1.5f, 7.0f},
      {ClipInterpolation::Linear, 3.0f, 4.0f},    // after the last: held
      {ClipInterpolation::Constant, 0.99f, 0.0f},
      {ClipInterpolation::Constant, 1.0f, 10.0f},
      {ClipInterpolation::Smooth, 0.5f, 5.0f},    // flat tangents: symmetric ease
      {ClipInterpolation::Smooth, 0.25f, 10.0f * (3 * 0.0625f - 2 * 0.015625f)},
  };
  for (const Case& k : cases) {
    c.Interpolation = k.mode;
    EXPECT_NEAR(c.Evaluate(k.t), k.expected, 1e-5f) << static_cast<int>(k.mode) << " at " << k.t;
  }
  // Tangents shape a smooth segment: a slope of 20/s out of the first key overshoots early on.
  c.Interpolation = ClipInterpolation::Smooth;
  c.Keys[0].OutTangent = 40.0f;
  // In a cubic Hermite segment the outgoing slope is weighted by t^3 - 2t^2 + t, 0.140625 at 0.25.
  // A slope of 40 therefore adds 5.625 to the eased 1.5625, about 7.19, well over the 4.5 asked
  // for here.
  EXPECT_GT(c.Evaluate(0.25f), 2.5f + 2.0f);
}

// Banner() fills in `banner` and `label`, so it must run before Scale() or any use of them. Both
// only point at objects owned by the world, which TearDown destroys.
class ClipPlayerTest : public UiWorld {
 protected:
  // A banner: a text that pops in (scale 0 -> 1.2 -> 1), fades out and hides itself.
  ClipPlayer& Banner(bool hides) {
    RectTransform& rt = Widget(*canvas_object, "Banner", {600, 200});
    banner = &rt.GetSceneObject();
    label = &rt.GetSceneObject().AddComponent<Text>();
    label->SetText("Great");
    AnimationClip clip;
    clip.Name = "Pop";
    // An empty path addresses the player's own object. These three curves take indices 0 to 2,
    // which the tests on reported and copied curves count on.
    clip.Add("", "LocalScale", {{0.0f, 0.0f}, {0.2f, 1.2f}, {0.3f, 1.0f}})
        .Add("", "Color.a", {{0.0f, 1.0f}, {0.8f, 1.0f}, {1.0f, 0.0f}})
        .Add("", "AnchoredPosition.y", {{0.0f, 0.0f}, {1.0f, 100.0f}});
    // Constant keeps the value at 1 right up to the key at 1 s, where it drops to 0; an
    // interpolated curve would pass through fractions that mean nothing for an on/off property.
    if (hides) clip.Add("", "Active", {{0.0f, 1.0f}, {1.0f, 0.0f}}, ClipInterpolation::Constant);
    ClipPlayer& p = rt.GetSceneObject().AddComponent<ClipPlayer>();
    p.SetClip(std::move(clip));
    return p;
  }
  float Scale() const { return banner->GetTransform().LocalScale().x; }
  SceneObject* banner = nullptr;
  Text* label = nullptr;
};

TEST_F(ClipPlayerTest, PlaysFromTheStartPosesAtOnceAndEndsOnItsLastKeys) {
  ClipPlayer& p = Banner(false);
  EXPECT_FALSE(p.IsPlaying());
  p.Play();
  EXPECT_TRUE(p.IsPlaying());
  EXPECT_FLOAT_EQ(Scale(), 0.0f) << "posed at time 0 inside Play";
  // Each step is 1/60 s, so six make 0.1 s, half of the 0.2 s rise to 1.2. Six more land on that
  // key, when the position has covered a fifth of its 100 units.
  Frames(6);  // 0.1 s
  EXPECT_NEAR(Scale(), 0.6f, 1e-4f);
  Frames(6);
  EXPECT_NEAR(Scale(), 1.2f, 1e-4f);
  EXPECT_NEAR(banner->GetComponent<RectTransform>()->AnchoredPosition().y, 20.0f, 1e-3f);
  // 72 frames in all are 1.2 s, past the last key at 1 s, so each curve rests on its final value.
  // The clip sets no wrap mode and ends by itself.
  Frames(60);
  EXPECT_FALSE(p.IsPlaying());
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  EXPECT_FLOAT_EQ(label->Color().a, 0.0f);
  EXPECT_TRUE(banner->ActiveSelf());

  // Playing again restarts it, even while it plays.
  p.Play();
  // Six frames move the scale off 0, so the check below fails if a second Play merely carries on.
  Frames(6);
  p.Play();
  EXPECT_FLOAT_EQ(Scale(), 0.0f);
  EXPECT_FLOAT_EQ(label->Color().a, 1.0f);
}

TEST_F(ClipPlayerTest, StopLeavesThePoseAndWorksOnAHiddenObject) {
  ClipPlayer& p = Banner(false);
  p.Play();
  Frames(6);
  p.Stop();
  // Had the clip kept running, 16 frames (0.267 s) would have brought the scale to about 1.07
  // instead of the 0.6 reached at the stop.
  Frames(10);
  EXPECT_NEAR(Scale(), 0.6f, 1e-4f) << "stopped where it was";
  EXPECT_FALSE(p.IsPlaying());

  // The message order of the disc interface: stop, activate, play.
  banner->SetActive(false);
  p.Stop();
  banner->SetActive(true);
  p.Play();
  EXPECT_TRUE(p.IsPlaying());
  EXPECT_FLOAT_EQ(Scale(), 0.0f);
}

TEST_F(ClipPlayerTest, AClipCanHideItsOwnObjectAtItsEnd) {
  ClipPlayer& p = Banner(true);
  p.Play();
  // 0.5 s is before the Active key at 1 s; the 40 frames after it bring the total to 1.17 s, past
  // it.
  Frames(30);
  EXPECT_TRUE(banner->ActiveSelf());
  Frames(40);
  EXPECT_FALSE(banner->ActiveSelf());
  EXPECT_FALSE(p.IsPlaying());
  EXPECT_FLOAT_EQ(label->Color().a, 0.0f) << "posed before it hid";
  banner->SetActive(true);
  // Play poses the clip at time 0, where the Active curve is 1, so restarting does not hide the
  // object again.
  p.Play();
  EXPECT_TRUE(banner->ActiveSelf());
}

TEST_F(ClipPlayerTest, LoopingAndPingPong) {
  ClipPlayer& p = Banner(false);
  AnimationClip pulse;
  pulse.Name = "Pulse";
  pulse.Wrap = ClipWrap::Loop;
  pulse.Add("", "LocalScale", {{0.0f, 1.0f}, {0.5f, 2.0f}});
  p.SetClip(pulse);
  p.Play();
  // The clip lasts 0.5 s, so 0.6 s wraps to 0.1 s and gives 1 + 0.1 / 0.5 = 1.2. Ping-pong
  // reflects the same time to 0.4 s, giving 1.8.
  Frames(36);  // 0.6 s: 0.1 into the second loop
  EXPECT_NEAR(Scale(), 1.2f, 1e-3f);
  EXPECT_TRUE(p.IsPlaying());
  pulse.Wrap = ClipWrap::PingPong;
  p.SetClip(pulse);
  p.Play();
  Frames(36);  // 0.1 on the way back
  EXPECT_NEAR(Scale(), 1.8f, 1e-3f);
}

TEST_F(ClipPlayerTest, CurvesThatCannotBeBoundAreReportedOnceAndSkipped) {
  ScopedLogCapture log;
  ClipPlayer& p = Banner(false);
  // Starting from a copy of the banner's three curves makes the added ones numbers 3, 4 and 5, as
  // the messages below expect.
  AnimationClip clip = p.Clip();
  clip.Add("Nope", "LocalScale", {{0.0f, 3.0f}});
  clip.Add("", "Colour.a", {{0.0f, 3.0f}});
  clip.Add("", "Alpha", {{0.0f, 0.5f}});  // the banner has no canvas group
  p.SetClip(clip);
  p.Play();
  // The second Play would double the count if failures were reported on each start; three messages
  // are expected, one for each bad curve.
  p.Play();
  EXPECT_FLOAT_EQ(Scale(), 0.0f) << "the good curves still play";
  auto diag = log.Sink().Messages(LogChannel::Diagnostics);
  ASSERT_EQ(diag.size(), 3u);
  EXPECT_THAT(diag[0], HasSubstr("ClipPlayer on 'Canvas/Banner', clip 'Pop', curve 3 (Nope LocalScale): no object at "
                                 "that path; the curve is skipped"));
  // The empty path prints as nothing, which leaves the space after the bracket.
  EXPECT_THAT(diag[1], HasSubstr("curve 4 ( Colour.a): unknown property"));
  EXPECT_THAT(diag[2], HasSubstr("curve 5 ( Alpha): the object has no component with that property"));
}

TEST_F(ClipPlayerTest, ACopyCarriesItsClip) {
  ClipPlayer& p = Banner(false);
  SceneObject& copy = world->Instantiate(p.GetSceneObject());
  ClipPlayer* q = copy.GetComponent<ClipPlayer>();
  ASSERT_NE(q, nullptr);
  ASSERT_EQ(q->Clip().Curves.size(), 3u);
  q->Play();
  Frames(6);
  EXPECT_NEAR(copy.GetTransform().LocalScale().x, 0.6f, 1e-4f);
  // Only the copy was played, so the banner still has the default scale of 1; a shared player
  // state would show 0.6 here too.
  EXPECT_FLOAT_EQ(Scale(), 1.0f) << "the original is not touched";
}

TEST_F(ClipPlayerTest, PlayersCanShareAClipResource) {
  AnimationClipAsset pulse;
  pulse.clip.Name = "Pulse";
  pulse.clip.Add("", "LocalScale", {{0.0f, 1.0f}, {0.5f, 2.0f}});
  ClipPlayer& a = Banner(false);
  a.SetClipAsset(&pulse);
  SceneObject& other = world->Instantiate(a.GetSceneObject());
  ClipPlayer& b = *other.GetComponent<ClipPlayer>();
  EXPECT_EQ(b.ClipAsset(), &pulse) << "a copy refers to the same resource";
  // Comparing addresses proves that Clip() hands out the resource's own clip while one is set, not
  // a duplicate held by the player.
  EXPECT_EQ(&b.Clip(), &pulse.clip);
  a.Play();
  b.Play();
  Frames(15);
  EXPECT_NEAR(Scale(), 1.5f, 1e-3f);
  EXPECT_NEAR(other.GetTransform().LocalScale().x, 1.5f, 1e-3f);
  a.SetClipAsset(nullptr);
  EXPECT_EQ(a.Clip().Name, "Pop") << "back to its own clip";
}

class ParticlesTest : public UiWorld {
 protected:
  // With a rate of 0, tests get particles only from the bursts, rates or Emit calls they add
  // themselves. A cycle lasts 1 s and a particle 0.5 s, the two times the frame counts are built
  // on.
  UiParticleEmitter& Emitter() {
    RectTransform& rt = Widget(*canvas_object, "Sparkles", {10, 10});
    UiParticleEmitter& e = rt.GetSceneObject().AddComponent<UiParticleEmitter>();
    e.SetRateOverTime(0);
    e.SetLooping(false);
    e.SetDuration(1.0f);
    e.SetStartLifetime(0.5f);
    return e;
  }
};

TEST_F(ParticlesTest, BurstsAndRatesEmitAndParticlesDieAtTheEndOfTheirLives) {
  UiParticleEmitter& e = Emitter();
  EXPECT_TRUE(e.IsPlaying()) << "plays on activation";
  e.Bursts().push_back({0.0f, 12});
  e.Bursts().push_back({0.25f, 5});
  Frames(1);
  EXPECT_EQ(e.ParticleCount(), 12);
  Frames(15);  // 0.267 s
  EXPECT_EQ(e.ParticleCount(), 17);
  // At 36 frames (0.6 s) the 12 particles born at 0 have outlived their 0.5 s, while the 5 born at
  // 0.25 s are about 0.35 s old.
  Frames(20);  // the first burst is 0.6 s old
  EXPECT_EQ(e.ParticleCount(), 5);
  Frames(40);
  EXPECT_EQ(e.ParticleCount(), 0);
  EXPECT_FALSE(e.IsEmitting()) << "a one-second cycle without looping";
  EXPECT_FALSE(e.IsAlive());
  EXPECT_FALSE(e.IsPlaying());

  e.Stop();
  e.SetLooping(true);
  e.SetRateOverTime(30);
  e.Bursts().clear();
  e.Play();
  Frames(60);
  EXPECT_NEAR(e.ParticleCount(), 15, 1) << "30 a second living half a second";
  // A plain Stop ends emission but lets living particles finish; 31 frames (0.517 s) just outlast
  // the youngest of them.
  e.Stop();
  EXPECT_TRUE(e.IsAlive());
  Frames(31);
  EXPECT_FALSE(e.IsAlive());
}

TEST_F(ParticlesTest, EveryActivationPlaysAgain) {
  UiParticleEmitter& e = Emitter();
  e.Bursts().push_back({0.0f, 8});
  // 80 frames are 1.33 s, longer than both the cycle and the burst's life, so the 8 particles
  // counted later can only come from the reactivation.
  Frames(80);
  EXPECT_FALSE(e.IsAlive());
  e.GetSceneObject().SetActive(false);
  e.GetSceneObject().SetActive(true);
  Frames(1);
  EXPECT_EQ(e.ParticleCount(), 8);
}

TEST_F(ParticlesTest, HandEmittedParticlesAndWritingThemBack) {
  UiParticleEmitter& e = Emitter();
  e.Stop(true);
  e.SetGravity({0, -100});
  e.Emit(UiEmitParams{{10, 20}, {60, 0}, 1.0f, 30.0f, {1, 0, 0, 1}});
  ASSERT_EQ(e.ParticleCount(), 1);
  EXPECT_TRUE(e.IsAlive());
  // Advances the emitter directly, without stepping the world: x becomes 10 + 60 * 0.5 = 40, the
  // vertical speed -100 * 0.5 = -50, and half of the 1 s life is left.
  e.Simulate(0.5f);
  // This is a copy, so changing it has no effect on the emitter until SetParticles writes it back.
  UiParticle p = e.Particles()[0];
  EXPECT_NEAR(p.position.x, 40, 1e-3f);
  EXPECT_NEAR(p.velocity.y, -50, 1e-3f);
  EXPECT_NEAR(p.lifetime, 0.5f, 1e-5f);
  p.lifetime = 0.0f;  // "set to 0 so it dies"
  e.SetParticles({p});
  EXPECT_EQ(e.ParticleCount(), 0);
  EXPECT_FALSE(e.IsAlive());
}

TEST_F(ParticlesTest, ScreenSpaceParticlesStayWhereTheyWereEmitted) {
  UiParticleEmitter& e = Emitter();
  e.Stop(true);
  e.SetStartSpeed({0, 0});
  e.SetSimulationSpace(UiSimulationSpace::Screen);
  e.GetTransform().SetPosition({100, 200, 0});
  e.Emit(1);
  // Moving the emitter after the emission is the point of the test: a particle kept relative to it
  // would move along to (700, 900).
  e.GetTransform().SetPosition({700, 900, 0});
  ASSERT_EQ(e.ParticleCount(), 1);
  EXPECT_EQ(e.Particles()[0].position, glm::vec2(100, 200));
  const DrawList& list = ui->BuildDrawList(*world);
  // One particle is one quad, and nothing else on the canvas draws. Its first vertex is the corner
  // with the smallest x and y, 12 units, half the particle's size, from the centre.
  ASSERT_EQ(list.Vertices().size(), 4u);
  EXPECT_NEAR(list.Vertices()[0].x, 100 - 12, 1e-3f);
  EXPECT_NEAR(list.Vertices()[0].y, 200 - 12, 1e-3f);
}

}  // namespace
}  // namespace uitest
