// Scene files place the feedback, guidance and debug components by their registered names, with
// their authored fields and references.
#include <gtest/gtest.h>

#include <memory>

#include "../BlocksTest.h"
#include "debug/CFPSCounter.h"
#include "debug/RegisterDebugTypes.h"
#include "guidance/CTouchDragUI.h"
#include "guidance/RegisterGuidanceTypes.h"
#include "platform/assets/SceneLoader.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/CameraRig.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/RegisterUiTypes.h"
#include "services/CAudioPlayer.h"
#include "services/CAudioSourceHolder.h"
#include "services/CCameraShaker.h"
#include "services/CEffectManager.h"
#include "services/CEffectRunner.h"
#include "services/CFeverShaker.h"
#include "services/CLensDistortionEffect.h"
#include "services/CMotionBlurEffect.h"
#include "services/CNativeHapticImplementor.h"
#include "services/CVibrationManager.h"
#include "services/RegisterServiceTypes.h"

namespace {

// One scene text covers the components together, so references between objects are tested along
// with plain fields. The checks follow the order of the objects in the text.
TEST(ScenePlacement, EveryComponentLoadsWithItsFieldsAndReferences) {
  // The types have to be registered before loading, because the loader creates components from the
  // names in the text.
  platform::RegisterRenderTypes();
  platform::ui::RegisterUiTypes();
  platform::RegisterAudioTypes();
  RegisterServiceTypes();
  RegisterGuidanceTypes();
  RegisterDebugTypes();
  platform::World world(std::make_unique<platform::FixedClock>(0.02));
  platform::SceneLoader loader(".");
  // The text uses the kinds of reference a scene may hold: an object with a named component, an
  // object alone, and a child by its path, such as Tutorial/Hand. The effect manager refers to
  // Emoji, which comes later in the list, so references can be resolved only once the objects they
  // name exist.
  loader.LoadSceneText(world, "scenes/Feedback.json", R"({"objects": [
    {"name": "Haptics", "components": [
      {"type": "CNativeHapticImplementor"},
      {"type": "CVibrationManager", "fields": {"VibrationImplemtorMono": {"ref": "Haptics", "component": "CNativeHapticImplementor"}}}]},
    {"name": "VCam", "components": [{"type": "VirtualCamera"}, {"type": "CCameraShaker"}],
     "children": [{"name": "Noise", "components": [{"type": "PerlinNoise"}]}]},
    {"name": "Fever", "components": [{"type": "Slider"}, {"type": "CFeverShaker", "fields": {
      "ShakeXAmountPix": 12, "ShakeYAmountPix": 6, "MinShakeFreq": 1, "MaxShakeFreq": 30}}]},
    {"name": "Effects", "components": [
      {"type": "CLensDistortionEffect", "fields": {"Id": 2, "FadeinDurationSec": 0.2, "FadeoutDurationSec": 0.4,
        "IsFixedSteadyStateDuration": true, "SteadyStateEffectDurationSec": 1.5, "EffectAmount": -0.3}},
      {"type": "CMotionBlurEffect", "fields": {"Id": 3, "BlurAmount": 0.5}},
      {"type": "CEffectRunner", "fields": {"Effects": [{"ref": "Effects", "component": "CLensDistortionEffect"},
                                                       {"ref": "Effects", "component": "CMotionBlurEffect"}]}},
      {"type": "CEffectManager", "fields": {"FailEmoji": {"ref": "Emoji"}}}]},
    {"name": "Emoji", "active": false},
    {"name": "Sound", "components": [{"type": "AudioSource"},
      {"type": "CAudioPlayer", "fields": {"PlayList": {"Clips": [{"Volume": 0.4, "PitchEnabled": true, "Pitch": 1.2}],
        "StartAtStartupWhenTimeoutExceeded": true, "TimeoutSecond": 3}, "TimeoutSecond": 2,
        "StartAtStartupWhenTimeoutExceeded": true}},
      {"type": "CAudioSourceHolder", "fields": {"DestroyOnClipEnded": false}}]},
    {"name": "Tutorial", "components": [{"type": "CTouchDragUI", "fields": {
      "StartPosition": [0.6, -0.2], "TouchPosition": [0.5, 0.3], "DragPosition": [0.5, 0.7], "EndPosition": [0.6, -0.5],
      "DragPositions": [[0.4, 0.8]], "DragDurations": [0.25], "TouchDragTransform": {"ref": "Tutorial/Hand"},
      "TapAndHold": true, "EnterDuration": 0.8, "HoldDuration": 0.6, "DragDuration": 0.9, "ReleaseDuration": 0.1,
      "ExitDuration": 0.4, "WaitDuration": 2, "ScaleDuration": 0.25, "TouchScale": 0.6, "DragParticleEffect": false}}],
     "children": [{"name": "Hand", "components": [{"type": "RectTransform"}]}]},
    {"name": "FPS", "components": [{"type": "CFPSCounter", "fields": {"FPSText": {"ref": "FPS/Label"},
      "ForceFPSTextOff": true, "SampleCountFPSAveraging": 20, "DisplayDownSample": 5}}],
     "children": [{"name": "Label", "components": [{"type": "Text"}]}]}
  ]})");

  auto* vibration = world.FindObjectOfType<CVibrationManager>();
  ASSERT_NE(vibration, nullptr);
  // VibrationImplementor is not in the text. The manager derives it from VibrationImplemtorMono in
  // its creation step, so this also shows that references are filled in before that step runs.
  EXPECT_EQ(vibration->VibrationImplementor.Get(), world.FindObjectOfType<CNativeHapticImplementor>());

  auto* shaker = world.FindObjectOfType<CCameraShaker>();
  // The text gives the shaker no reference; it found the noise on the child of its own object.
  EXPECT_EQ(shaker->Noise.Get(), world.FindObjectOfType<platform::PerlinNoise>());

  auto* fever = world.FindObjectOfType<CFeverShaker>();
  // Whole numbers in the text have to be accepted for float fields.
  EXPECT_EQ(fever->ShakeXAmountPix, 12.0f);
  EXPECT_EQ(fever->ShakeYAmountPix, 6.0f);
  EXPECT_EQ(fever->MinShakeFreq, 1.0f);
  EXPECT_EQ(fever->MaxShakeFreq, 30.0f);

  auto* runner = world.FindObjectOfType<CEffectRunner>();
  ASSERT_EQ(runner->Effects.size(), 2u);
  // GetEffect looks up by the authored Id, not by list position: Id 2 is the first entry. It
  // returns the base type, so the cast also proves which class was loaded.
  auto* lens = dynamic_cast<CLensDistortionEffect*>(runner->GetEffect(2));
  ASSERT_NE(lens, nullptr);
  // Exact comparison is intended: the number read from the text has to become the same float as
  // the literal.
  EXPECT_EQ(lens->FadeinDurationSec, 0.2f);
  EXPECT_EQ(lens->FadeoutDurationSec, 0.4f);
  EXPECT_TRUE(lens->IsFixedSteadyStateDuration);
  EXPECT_EQ(lens->SteadyStateEffectDurationSec, 1.5f);
  // A negative amount is kept as written, neither clamped nor made positive.
  EXPECT_EQ(lens->EffectAmount, -0.3f);
  EXPECT_EQ(dynamic_cast<CMotionBlurEffect*>(runner->GetEffect(3))->BlurAmount, 0.5f);
  // The target is an inactive object, which a reference must still find.
  EXPECT_EQ(CEffectManager::Instance->FailEmoji->GetName(), "Emoji");

  auto* player = world.FindObjectOfType<CAudioPlayer>();
  ASSERT_EQ(player->PlayList.Clips.size(), 1u);
  EXPECT_EQ(player->PlayList.Clips[0].Volume, 0.4f);
  EXPECT_TRUE(player->PlayList.Clips[0].PitchEnabled);
  EXPECT_EQ(player->PlayList.Clips[0].Pitch, 1.2f);
  // The play list and the player both have a TimeoutSecond. They are authored as 3 and 2, so a
  // value that landed on the wrong level would be noticed.
  EXPECT_EQ(player->PlayList.TimeoutSecond, 3.0f);
  EXPECT_EQ(player->TimeoutSecond, 2.0f);
  EXPECT_TRUE(player->StartAtStartupWhenTimeoutExceeded);
  // Also absent from the text: the player takes the audio source that sits on its own object.
  EXPECT_EQ(player->mAudioSource.Get(), world.FindObjectOfType<platform::AudioSource>());
  EXPECT_FALSE(world.FindObjectOfType<CAudioSourceHolder>()->DestroyOnClipEnded);

  auto* hand = world.FindObjectOfType<CTouchDragUI>();
  // A pair of numbers in the text becomes a Vec2, and a list of pairs, as for DragPositions, a
  // vector of them.
  EXPECT_EQ(hand->StartPosition, Vec2(0.6f, -0.2f));
  EXPECT_EQ(hand->TouchPosition, Vec2(0.5f, 0.3f));
  EXPECT_EQ(hand->DragPosition, Vec2(0.5f, 0.7f));
  EXPECT_EQ(hand->EndPosition, Vec2(0.6f, -0.5f));
  ASSERT_EQ(hand->DragPositions.size(), 1u);
  EXPECT_EQ(hand->DragDurations, std::vector<float>{0.25f});
  // The reference names an object without a component, and the field still ends up with the
  // transform on Hand. The path picks the child of Tutorial.
  EXPECT_EQ(hand->TouchDragTransform->GetSceneObject().GetName(), "Hand");
  EXPECT_TRUE(hand->TapAndHold);
  EXPECT_EQ(hand->EnterDuration, 0.8f);
  EXPECT_EQ(hand->HoldDuration, 0.6f);
  EXPECT_EQ(hand->DragDuration, 0.9f);
  EXPECT_EQ(hand->ReleaseDuration, 0.1f);
  EXPECT_EQ(hand->ExitDuration, 0.4f);
  EXPECT_EQ(hand->WaitDuration, 2.0f);
  EXPECT_EQ(hand->ScaleDuration, 0.25f);
  EXPECT_EQ(hand->TouchScale, 0.6f);

  auto* fps = world.FindObjectOfType<CFPSCounter>();
  // Here too the text names the object alone, and the counter receives the component it needs from
  // the child Label.
  EXPECT_EQ(fps->FPSText->GetSceneObject().GetName(), "Label");
  EXPECT_TRUE(fps->ForceFPSTextOff);
  EXPECT_EQ(fps->SampleCountFPSAveraging, 20);
  EXPECT_EQ(fps->DisplayDownSample, 5);
  // The flag takes effect when the counter runs, so one frame is needed before the label's object
  // is found switched off.
  world.Step();
  EXPECT_FALSE(fps->FPSText->GetSceneObject().ActiveSelf());
}

}  // namespace
