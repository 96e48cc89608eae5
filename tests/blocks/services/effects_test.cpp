// Camera shake through the rig, the fever bar's jitter, the timed screen effects on the main
// camera's post-processing, and the fail emoji.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "../BlocksTest.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/render/PostProcessing.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/Slider.h"
#include "services/CCameraShaker.h"
#include "services/CEffectManager.h"
#include "services/CEffectRunner.h"
#include "services/CFeverShaker.h"
#include "services/CLensDistortionEffect.h"
#include "services/CMotionBlurEffect.h"
#include "services/RegisterServiceTypes.h"
#include "util/CLifeController.h"
#include "util/CObjectPoolingSystem.h"

namespace {

using platform::SceneObject;

// Frames of 1/64 s, so every time below is exact in binary.
constexpr double kFrame = 1.0 / 64.0;

// ---------------------------------------------------------------- camera shake

class CameraShake : public WorldTest {
 protected:
  // The object stays inactive while the camera, its noise child and the shaker are put together,
  // so the activation at the end finds the whole tree in place. The shaker's VirtualCam and Noise
  // are expected to be filled without a test assigning them.
  CameraShake() : WorldTest(kFrame) {
    SceneObject& v = world.CreateObject("VCam");
    v.SetActive(false);
    vcam = &v.AddComponent<platform::VirtualCamera>();
    noise = &world.CreateObject("Noise", &v).AddComponent<platform::PerlinNoise>();
    noise->AmplitudeGain = 0.7f;  // authored
    shaker = &v.AddComponent<CCameraShaker>();
    v.SetActive(true);
  }
  platform::VirtualCamera* vcam = nullptr;
  platform::PerlinNoise* noise = nullptr;
  CCameraShaker* shaker = nullptr;
};

// The shaker has found its camera and noise but is disabled, so three frames leave the authored
// gain of 0.7 alone. Writing a gain before the first Shake would overwrite what the scene set.
TEST_F(CameraShake, IdleUntilTheFirstShakeWithTheNoiseAsAuthored) {
  EXPECT_EQ(shaker->VirtualCam.Get(), vcam);
  EXPECT_EQ(shaker->Noise.Get(), noise);
  EXPECT_FALSE(shaker->IsEnabled());
  Frames(3);
  EXPECT_TRUE(noise->IsEnabled());
  EXPECT_FLOAT_EQ(noise->AmplitudeGain, 0.7f);
}

TEST_F(CameraShake, GainsFallLinearlyToZeroThenTheNoiseIsSwitchedOff) {
  world.Step();
  // The arguments are amplitude, frequency and duration in seconds. Shake enables the shaker at
  // once, without waiting for a frame.
  shaker->Shake(0.5f, 20.0f, 0.05f);  // the small preset
  EXPECT_TRUE(shaker->IsEnabled());
  EXPECT_TRUE(noise->IsEnabled());
  struct Step {
    float amp, freq;
  };
  // t = 1/64, 2/64, 3/64 s: a fraction of 0.3125, 0.625, 0.9375 of the shake gone.
  for (Step s : {Step{0.34375f, 13.75f}, Step{0.1875f, 7.5f}, Step{0.03125f, 1.25f}}) {
    world.Step();
    // Both gains are the start value times (1 - t / duration). After one frame 0.015625 / 0.05 =
    // 0.3125 is gone, so the amplitude is 0.5 * 0.6875 = 0.34375 and the frequency 20 * 0.6875 =
    // 13.75.
    EXPECT_FLOAT_EQ(noise->AmplitudeGain, s.amp);
    EXPECT_FLOAT_EQ(noise->FrequencyGain, s.freq);
    EXPECT_TRUE(noise->IsEnabled());
  }
  world.Step();  // 4/64 s > 0.05 s: over; the gains stay where they were
  EXPECT_FALSE(noise->IsEnabled());
  EXPECT_FALSE(shaker->IsEnabled());
  EXPECT_FLOAT_EQ(noise->AmplitudeGain, 0.03125f);
}

TEST_F(CameraShake, ANewShakeReplacesTheOneRunning) {
  world.Step();
  shaker->Shake(10.0f, 15.0f, 0.5f);
  Frames(8);  // 0.125 s into it
  // A quarter of the 0.5 s has passed, which leaves 10 * 0.75 = 7.5.
  EXPECT_FLOAT_EQ(noise->AmplitudeGain, 7.5f);
  shaker->Shake(3.0f, 10.0f, 0.5f);
  world.Step();
  // The new shake counts its time from zero: one frame is 0.015625 / 0.5 = 0.03125 of it. Had the
  // old elapsed time carried over, 9 frames would be gone and the factor would be 0.71875 instead
  // of 0.96875.
  EXPECT_FLOAT_EQ(noise->AmplitudeGain, 3.0f * (1.0f - 0.03125f));
  EXPECT_FLOAT_EQ(noise->FrequencyGain, 10.0f * (1.0f - 0.03125f));
}

TEST_F(CameraShake, AZeroLengthShakeEndsWithoutWritingNotANumber) {
  world.Step();
  // With a duration of zero, t / duration is infinite or, at t = 0, not a number. The end of the
  // shake therefore has to be decided before a gain is computed from that fraction, as a NaN gain
  // would spread into the camera pose.
  shaker->Shake(1.0f, 1.0f, 0.0f);
  world.Step();
  EXPECT_FALSE(noise->IsEnabled());
  EXPECT_FALSE(std::isnan(noise->AmplitudeGain));
}

// The rendered view: the renderer's rig moves the main camera while the shake lasts and puts it
// back where it rests afterwards.
TEST(CameraShakeView, TheMainCameraMovesWhileShakingAndRestsAfterwards) {
  platform::Input::SetScreen({1080, 1920});
  platform::RegisterRenderTypes();
  platform::World world(std::make_unique<platform::FixedClock>(kFrame));
  platform::RenderSystemOptions options;
  // The null back-end is enough here, because the test reads the pose the rig gives the main
  // camera and not a picture.
  options.backend = platform::RenderBackend::Null;
  auto renderer = platform::CreateRenderSystem(options);
  world.AddSystem(*renderer);
  {
    SceneObject& cam_object = world.CreateObject("Main Camera");
    cam_object.SetTag("MainCamera");
    cam_object.AddComponent<platform::Camera>();
    SceneObject& rig = world.CreateObject("CameraRig");
    rig.AddComponent<platform::ShotSelector>();
    SceneObject& v = world.CreateObject("VCam", &rig);
    // Activation waits until the pose, the noise child with its amplitudes and the shaker are set,
    // as in the fixture above.
    v.SetActive(false);
    v.GetTransform().SetPosition({0, 5, -7});
    v.GetTransform().LookAt({0, 0, 0});
    v.AddComponent<platform::VirtualCamera>();
    auto& noise = world.CreateObject("Noise", &v).AddComponent<platform::PerlinNoise>();
    noise.PositionAmplitude = {0.1f, 0.1f, 0.1f};
    noise.RotationAmplitude = {0.5f, 0.5f, 0.2f};
    noise.SetEnabled(false);  // authored off: the view is still until a shake
    v.AddComponent<CCameraShaker>();
    v.SetActive(true);
  }
  platform::Camera* cam = platform::Camera::Main(world);
  ASSERT_NE(cam, nullptr);
  CCameraShaker* shaker = world.FindObjectOfType<CCameraShaker>();
  // A few frames let the main camera take up the virtual camera's pose. The rest pose is read
  // after that, and one further frame must leave the position exactly equal, or the later
  // distances would measure settling rather than shaking.
  for (int i = 0; i < 5; ++i) world.Step();
  const glm::vec3 rest_pos = cam->GetTransform().Position();
  const glm::quat rest_rot = cam->GetTransform().Rotation();
  world.Step();
  EXPECT_EQ(cam->GetTransform().Position(), rest_pos);

  shaker->Shake(10.0f, 15.0f, 0.5f);  // the strong preset
  float largest_move = 0.0f, largest_turn = 0.0f;
  // 24 frames are 0.375 s, inside the 0.5 s shake. The largest deviation is kept, since noise can
  // pass close to the rest pose on a single frame.
  for (int i = 0; i < 24; ++i) {
    world.Step();
    largest_move = std::max(largest_move, glm::distance(cam->GetTransform().Position(), rest_pos));
    largest_turn = std::max(largest_turn, platform::QuatAngle(cam->GetTransform().Rotation(), rest_rot));
  }
  EXPECT_GT(largest_move, 0.05f);
  EXPECT_GT(largest_turn, 0.5f);
  // 24 + 12 = 36 frames make 0.5625 s, so the shake has ended and the noise has been switched off.
  for (int i = 0; i < 12; ++i) world.Step();  // past 0.5 s
  EXPECT_LT(glm::distance(cam->GetTransform().Position(), rest_pos), 1e-5f);
  EXPECT_LT(platform::QuatAngle(cam->GetTransform().Rotation(), rest_rot), 1e-3f);
  // The renderer is declared after the world and so is destroyed before it. Removing it here keeps
  // the world from holding a system that no longer exists.
  world.RemoveSystem(*renderer);
}

// ---------------------------------------------------------------- fever bar

class FeverBar : public WorldTest {
 protected:
  FeverBar() : WorldTest(kFrame) {
    // A fixed seed makes the random jumps the same on each run, which the lower bound on the reach
    // below depends on.
    platform::Random::Seed(7);
    SceneObject& o = world.CreateObject("Fever");
    o.GetTransform().SetLocalPosition({100, 50, 0});
    slider = &o.AddComponent<platform::ui::Slider>();
    shaker = &o.AddComponent<CFeverShaker>();
    world.Step();  // start: the rest position is read
  }
  // How far the bar is from the rest position that the constructor gave it before the first frame.
  Vec3 Offset() const { return slider->GetTransform().LocalPosition() - Vec3(100, 50, 0); }
  platform::ui::Slider* slider = nullptr;
  CFeverShaker* shaker = nullptr;
};

TEST_F(FeverBar, JumpsGrowAndComeFasterWithTheFeverLevel) {
  struct Case {
    float value;
    float max_x, max_y;
    int frames_per_jump;  // pick, wait until 1 / Freq, jump
  };
  // The limits scale with the slider value: 10 and 5 pixels at full, half of that at 0.5. So does
  // the frequency, 20 * value. At 1.0 the wait is 1 / 20 = 0.05 s, or 3.2 frames, which takes 4
  // whole frames; with one to pick and one to jump that makes 6. At 0.5 it is 6.4 frames, so 7 + 2
  // = 9, and at 0.25 it is 12.8, so 13 + 2 = 15.
  for (const Case& c : {Case{1.0f, 10.0f, 5.0f, 6}, Case{0.5f, 5.0f, 2.5f, 9}, Case{0.25f, 2.5f, 1.25f, 15}}) {
    SCOPED_TRACE(c.value);
    // Going through zero ends the jitter of the previous case, so the next frame picks parameters
    // for the new value instead of finishing a wait begun with the old one.
    slider->SetValue(0.0f);
    world.Step();
    slider->SetValue(c.value);
    world.Step();  // parameters picked
    EXPECT_FLOAT_EQ(shaker->Freq, 20.0f * c.value);
    std::vector<int> jump_frames;
    Vec3 last = Offset();
    float seen_x = 0.0f;
    // 64 frames are one second. Even the slowest case, with 15 frames per jump, fits in the three
    // jumps needed to compare two gaps.
    for (int f = 0; f < 64; ++f) {
      world.Step();
      const Vec3 now = Offset();
      EXPECT_LE(std::abs(now.x), c.max_x);
      EXPECT_LE(std::abs(now.y), c.max_y);
      EXPECT_EQ(now.z, 0.0f);
      seen_x = std::max(seen_x, std::abs(now.x));
      // A jump is seen as a change of offset between two frames; between jumps the bar holds
      // still.
      if (now != last) jump_frames.push_back(f);
      last = now;
    }
    ASSERT_GE(jump_frames.size(), 3u);
    // Gaps are compared and not absolute frames, because the first jump also depends on where in
    // its cycle the shaker was when the loop began.
    for (size_t i = 1; i < jump_frames.size(); ++i) EXPECT_EQ(jump_frames[i] - jump_frames[i - 1], c.frames_per_jump);
    // A bar that hardly moved would meet the upper limits too, so at least 30 % of the horizontal
    // range has to be reached, for example 3 of 10 pixels.
    EXPECT_GT(seen_x, c.max_x * 0.3f);
  }
}

TEST_F(FeverBar, AtZeroTheBarRestsAtOnce) {
  EXPECT_EQ(Offset(), Vec3(0.0f));
  slider->SetValue(1.0f);
  // 12 frames cover two full jump periods at value 1, so the bar is displaced before it is told to
  // rest.
  Frames(12);
  ASSERT_NE(Offset(), Vec3(0.0f));
  slider->SetValue(0.0f);
  // One frame has to be enough: the bar returns to its rest position without finishing the current
  // wait.
  world.Step();
  EXPECT_EQ(Offset(), Vec3(0.0f));
  EXPECT_EQ(shaker->ShakeState, 0);
}

// ---------------------------------------------------------------- timed screen effects

// Writes down every step it is given.
class RecordingEffect final : public CEffectBase {
  DP_COMPONENT(RecordingEffect)
 public:
  // Method name and argument go into one string, so a single comparison checks order, count and
  // values. The fades get a percentage from 0 to 100, the steady state the seconds it has lasted.
  std::vector<std::string> calls;
  void Init() override { calls.push_back("Init"); }
  void Fadein(float p) override { calls.push_back("Fadein " + platform::NumberText(p)); }
  void Fadeout(float p) override { calls.push_back("Fadeout " + platform::NumberText(p)); }
  void SteadyStateUpdate(float t) override { calls.push_back("Steady " + platform::NumberText(t)); }
  void End() override { calls.push_back("End"); }
};

class Effects : public WorldTest {
 protected:
  // The camera carries the MainCamera tag and the post-processing, which is where the effects
  // under test look for their settings. The runner starts with an empty list, so a test has to add
  // its effects first.
  Effects() : WorldTest(kFrame) {
    SceneObject& cam = world.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<platform::Camera>();
    pp = &cam.AddComponent<platform::PostProcessing>();
    runner = &world.CreateObject("Effects").AddComponent<CEffectRunner>();
  }
  // Creates an effect on its own object, sets its timing and hands it to the runner, which finds
  // effects by Id. The durations are in seconds, and the fields are set before the next frame
  // runs.
  template <class T>
  T& Add(int id, float fade_in, float fade_out, bool fixed, float steady) {
    T& e = world.CreateObject("Effect " + std::to_string(id)).AddComponent<T>();
    e.Id = id;
    e.FadeinDurationSec = fade_in;
    e.FadeoutDurationSec = fade_out;
    e.IsFixedSteadyStateDuration = fixed;
    e.SteadyStateEffectDurationSec = steady;
    runner->Effects.push_back(&e);
    return e;
  }
  platform::PostProcessing* pp = nullptr;
  CEffectRunner* runner = nullptr;
};

TEST_F(Effects, ALifeCycleFadesInHoldsFadesOutAndStaysRunningOneFrameMore) {
  auto& e = Add<RecordingEffect>(3, 2 * kFrame, 2 * kFrame, true, 2 * kFrame);
  world.Step();
  EXPECT_FALSE(runner->IsRunning(3));
  // StartEffect only changes the state; the Init callback follows on the next frame.
  runner->StartEffect(3);
  EXPECT_EQ(e.EffectState, EEffectState::Init);
  // The state after each frame, one callback per frame. The fades move on when they reach 100 %,
  // on their second frame. The steady state ends only when its time is past the duration: 2/64 s
  // equals it and stays in Update, 3/64 s exceeds it. A hold of two frames thus takes three.
  const std::vector<EEffectState> states = {EEffectState::FadeIn,  EEffectState::FadeIn,  EEffectState::Update,
                                            EEffectState::Update,  EEffectState::Update,  EEffectState::Fadeout,
                                            EEffectState::Fadeout, EEffectState::Complete, EEffectState::Idle};
  for (size_t i = 0; i < states.size(); ++i) {
    world.Step();
    EXPECT_EQ(e.EffectState, states[i]) << "frame " << i;
    // Complete still counts as running. End is called on the frame after the last fade-out step,
    // and only then is the effect Idle.
    EXPECT_EQ(runner->IsRunning(3), states[i] != EEffectState::Idle);
  }
  EXPECT_EQ(e.calls, (std::vector<std::string>{"Init", "Fadein 50", "Fadein 100", "Steady 0.015625", "Steady 0.03125",
                                               "Steady 0.046875", "Fadeout 50", "Fadeout 100", "End"}));
  EXPECT_EQ(runner->GetEffect(3), &e);
  EXPECT_EQ(runner->GetEffect(4), nullptr);
}

TEST_F(Effects, ResetStepsEveryEffectAsAFrameDoes) {
  auto& a = Add<RecordingEffect>(1, kFrame, kFrame, false, 0);
  auto& b = Add<RecordingEffect>(2, kFrame, kFrame, false, 0);
  runner->StartEffect(1);
  runner->StartEffect(2);
  // No world step happens here, so the move from Init to FadeIn comes from Reset alone. It
  // advances the effects and does not stop them.
  runner->Reset();
  EXPECT_EQ(a.EffectState, EEffectState::FadeIn);
  EXPECT_EQ(b.calls, (std::vector<std::string>{"Init"}));
}

// Both post-processing effects, the same way.
struct PostEffectCase {
  // Becomes part of the test's name, where GoogleTest allows only letters, digits and underscores.
  const char* name;
  // These three functions hide the class and the setting names, so the tests below read the same
  // for both effects. The number given to make only goes into the object's name.
  std::function<CEffectBase&(platform::World&, int)> make;
  std::function<float(const platform::PostProcessing&)> amount;
  std::function<bool(const platform::PostProcessing&)> enabled;
};

class PostEffects : public Effects, public ::testing::WithParamInterface<PostEffectCase> {
 protected:
  // Full amount 0.8, fade-in 2 frames, fade-out 4 frames, fixed steady state of 2 frames.
  CEffectBase& Make(bool fixed = true) {
    CEffectBase& e = GetParam().make(world, 0);
    e.Id = 5;
    e.FadeinDurationSec = 2 * kFrame;
    e.FadeoutDurationSec = 4 * kFrame;
    e.IsFixedSteadyStateDuration = fixed;
    e.SteadyStateEffectDurationSec = 2 * kFrame;
    runner->Effects.push_back(&e);
    // The fields have to be set before this frame, and the test's StartEffect comes after it.
    world.Step();  // start: the post-processing is looked up
    return e;
  }
  float Amount() const { return GetParam().amount(*pp); }
  bool On() const { return GetParam().enabled(*pp); }
  // Steps the world and notes the amount after each frame, so entry 0 is the result of the first
  // step.
  std::vector<float> Run(int frames) {
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
      world.Step();
      out.push_back(Amount());
    }
    return out;
  }
};

// The size check returns from this helper when it fails, which keeps the loop from reading past
// the shorter list.
void ExpectAmounts(const std::vector<float>& got, const std::vector<float>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-6f) << "frame " << i;
}

TEST_P(PostEffects, TheAmountRisesHoldsAndFallsAndTheSwitchFollows) {
  Make();
  runner->StartEffect(5);
  world.Step();  // Init
  // The switch goes on at Init, while the amount is still zero.
  EXPECT_TRUE(On());
  // Two fade-in frames give 50 % and 100 % of 0.8, three steady frames hold it, and four fade-out
  // frames take off 0.2 apiece. At zero the switch is already off, one frame before End would run.
  ExpectAmounts(Run(9), {0.4f, 0.8f, 0.8f, 0.8f, 0.8f, 0.6f, 0.4f, 0.2f, 0.0f});
  EXPECT_FALSE(On());
}

TEST_P(PostEffects, StoppingDuringTheFadeInJumpsToTheFullAmountAndFadesFromThere) {
  Make();
  runner->StartEffect(5);
  Run(2);  // Init, then half-way in: 0.4
  ASSERT_NEAR(Amount(), 0.4f, 1e-6f);
  runner->StopEffect(5);
  // The fade-out starts from the full amount, not from the 0.4 reached so far: its first frame
  // gives 0.8 * 0.75 = 0.6, where fading from 0.4 would give 0.3.
  ExpectAmounts(Run(4), {0.6f, 0.4f, 0.2f, 0.0f});
  EXPECT_FALSE(On());
}

TEST_P(PostEffects, StoppingAnIdleEffectFadesOutWithTheSwitchOffThenSwitchesOff) {
  Make();
  // Stopping does not check that the effect runs. It enters the fade-out and writes amounts from
  // 0.6 down, but since Init was skipped the switch stays off.
  runner->StopEffect(5);
  world.Step();
  EXPECT_NEAR(Amount(), 0.6f, 1e-6f);
  EXPECT_FALSE(On());  // nothing visible
  Run(3);
  EXPECT_EQ(Amount(), 0.0f);
  EXPECT_FALSE(On());
}

TEST_P(PostEffects, WithoutAFixedSteadyStateTheAmountHoldsUntilStopped) {
  Make(false);
  runner->StartEffect(5);
  // Init, half-way in, then 38 frames at the full amount. With the fixed duration of two frames
  // the value would have dropped to 0.6 at index 6.
  std::vector<float> held(40, 0.8f);
  held[0] = 0.0f;  // Init
  held[1] = 0.4f;
  ExpectAmounts(Run(40), held);
  EXPECT_TRUE(On());
  runner->StopEffect(5);
  Run(4);
  EXPECT_EQ(Amount(), 0.0f);
  EXPECT_FALSE(On());
}

TEST_P(PostEffects, DestroyedAtRestTheEffectSwitchesTheSettingOffButNotWhileItShows) {
  CEffectBase& shown = Make();
  // Both settings are written by hand, so the same lines serve either effect. Neither effect was
  // started, so the amount decides: at 0.3 the destroyed effect leaves the switch on, at zero it
  // turns it off.
  pp->LensDistortionEnabled = pp->MotionBlurEnabled = true;
  pp->LensDistortionAmount = pp->MotionBlurAmount = 0.3f;
  world.DestroyImmediate(shown);
  EXPECT_TRUE(On());
  CEffectBase& resting = Make();
  pp->LensDistortionAmount = pp->MotionBlurAmount = 0.0f;
  world.DestroyImmediate(resting);
  EXPECT_FALSE(On());
}

INSTANTIATE_TEST_SUITE_P(
    LensAndBlur, PostEffects,
    ::testing::Values(
        PostEffectCase{"Lens",
                       [](platform::World& w, int i) -> CEffectBase& {
                         auto& e = w.CreateObject("Lens " + std::to_string(i)).AddComponent<CLensDistortionEffect>();
                         // The full amount has a different field name in each class; 0.8 is what
                         // the expected values above are computed from.
                         e.EffectAmount = 0.8f;
                         return e;
                       },
                       [](const platform::PostProcessing& p) { return p.LensDistortionAmount; },
                       [](const platform::PostProcessing& p) { return p.LensDistortionEnabled; }},
        PostEffectCase{"Blur",
                       [](platform::World& w, int i) -> CEffectBase& {
                         auto& e = w.CreateObject("Blur " + std::to_string(i)).AddComponent<CMotionBlurEffect>();
                         e.BlurAmount = 0.8f;
                         return e;
                       },
                       [](const platform::PostProcessing& p) { return p.MotionBlurAmount; },
                       [](const platform::PostProcessing& p) { return p.MotionBlurEnabled; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Effects, UnknownIdsAndAMissingPostProcessingAreReportedAndNothingElseHappens) {
  platform::ScopedLogCapture capture;
  // Asking about an unknown id returns false and reports nothing, which is why the messages below
  // name only StartEffect and StopEffect.
  EXPECT_FALSE(runner->IsRunning(9));
  runner->StartEffect(9);
  runner->StopEffect(9);
  // Removed before the first frame, so the effect finds no post-processing when it looks for it.
  world.DestroyImmediate(*pp);
  auto& lens = Add<CLensDistortionEffect>(1, kFrame, kFrame, true, kFrame);
  lens.EffectAmount = 1.0f;
  runner->StartEffect(1);
  // The cycle takes 6 frames here: Init, one fade-in, two steady, one fade-out and End. Eight
  // leave it idle, and the second run then shows that the missing post-processing is reported once
  // and not per start.
  Frames(8);
  runner->StartEffect(1);
  Frames(8);
  EXPECT_EQ(lens.EffectState, EEffectState::Idle);
  EXPECT_EQ(capture.Sink().Messages(platform::LogChannel::Diagnostics),
            (std::vector<std::string>{
                "CEffectRunner on 'Effects': StartEffect: no effect with Id 9",
                "CEffectRunner on 'Effects': StopEffect: no effect with Id 9",
                "CLensDistortionEffect on 'Effect 1': the main camera has no PostProcessing; the effect shows nothing"}));
}

TEST_F(Effects, SceneBindingsStartAndStopAnEffectByItsOwnId) {
  RegisterServiceTypes();
  auto& lens = Add<CLensDistortionEffect>(4, kFrame, kFrame, false, 0);
  // The methods are called by name on the effect itself, as a scene binding would, and the state
  // changes within the call.
  EXPECT_TRUE(platform::TypeRegistry::Call(lens, "StartEffect"));
  EXPECT_EQ(lens.EffectState, EEffectState::Init);
  EXPECT_TRUE(platform::TypeRegistry::Call(lens, "StopEffect"));
  // Stopping straight from Init goes to the fade-out without passing through the fade-in.
  EXPECT_EQ(lens.EffectState, EEffectState::Fadeout);
}

// ---------------------------------------------------------------- fail emoji

class FailEmoji : public WorldTest {
 protected:
  FailEmoji() : WorldTest(0.25) {}
  // The log switch is shared by the whole process and the object pool turns it off, so it is
  // turned on again for the tests that follow.
  ~FailEmoji() override { platform::Log::SetEnabled(true); }
};

TEST_F(FailEmoji, ItAppearsFourTimesItsSizeAndGoesThroughThePoolAfterThirtySeconds) {
  auto& pool = world.CreateObject("Pool").AddComponent<CObjectPoolingSystem>();
  SceneObject& emoji_template = world.CreateTemplate("Emoji");
  // Unequal axes show that the scale is multiplied per axis: four times (0.5, 0.5, 0.25) is (2, 2,
  // 1).
  emoji_template.GetTransform().SetLocalScale({0.5f, 0.5f, 0.25f});
  auto& manager = world.CreateObject("Effects").AddComponent<CEffectManager>();
  manager.FailEmoji = &emoji_template;
  // The derived manager has to register under both instance pointers, so that code knowing only
  // the base finds the same object.
  EXPECT_EQ(CEffectManager::Instance.Get(), &manager);
  EXPECT_EQ(CEffectManagerBase::EffectManagerBaseInstance.Get(), &manager);

  SceneObject* emoji = manager.StartFailEmojiEffect({1, 2, 3});
  ASSERT_NE(emoji, nullptr);
  EXPECT_EQ(emoji->GetName(), "cloned Emoji");
  EXPECT_EQ(emoji->Parent(), nullptr);
  EXPECT_EQ(emoji->GetTransform().LocalScale(), Vec3(2, 2, 1));
  EXPECT_EQ(emoji->GetTransform().Position(), Vec3(1, 2, 3));
  const CLifeController* life = emoji->GetComponent<CLifeController>();
  ASSERT_NE(life, nullptr);
  // The clone gets its own life controller, set to hand it back to the pool after 30 s.
  EXPECT_EQ(life->LifeTimeSec, 30.0f);
  EXPECT_TRUE(life->DestroyObjectWhenFinished);
  EXPECT_TRUE(life->UseObjectPoolingSystem);
  EXPECT_LT(life->ScaleTimeSec, 0.0f);

  Frames(118);  // 29.25 s
  EXPECT_TRUE(emoji->ActiveSelf());
  // Four frames of 0.25 s take the life from 29.25 s to 30.25 s. The pool deactivates the clone
  // instead of deleting it, so the pointer can still be read, and the extra frame must not count
  // it a second time.
  Frames(4);
  EXPECT_FALSE(emoji->ActiveSelf());
  EXPECT_EQ(pool.DestroyedCount(), 1u);
}

TEST_F(FailEmoji, WithoutATemplateThereIsNoEmojiAndThatIsReportedOnce) {
  platform::ScopedLogCapture capture;
  // The base class works without the derived one and fills its own instance pointer. The two calls
  // below both return null but leave one message between them.
  auto& manager = world.CreateObject("Effects").AddComponent<CEffectManagerBase>();
  EXPECT_EQ(CEffectManagerBase::EffectManagerBaseInstance.Get(), &manager);
  EXPECT_EQ(manager.StartFailEmojiEffect({}), nullptr);
  EXPECT_EQ(manager.StartFailEmojiEffect({}), nullptr);
  EXPECT_EQ(capture.Sink().Messages(platform::LogChannel::Diagnostics),
            (std::vector<std::string>{"CEffectManagerBase on 'Effects': FailEmoji is not assigned; no fail emoji is shown"}));
}

}  // namespace
