// Sound variants in turn, one-off sound carriers going back to the pool, volume fades and the
// sound manager, on the silent audio back-end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../BlocksTest.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "services/CAudioPlayer.h"
#include "services/CAudioSourceHolder.h"
#include "services/CAudioVariant.h"
#include "services/CFadeAudioSource.h"
#include "services/CSoundManager.h"
#include "util/CObjectPoolingSystem.h"
#include "util/CSourceObjectInfo.h"

namespace {

using platform::AudioClip;
using platform::AudioSource;
using platform::SceneObject;

// 0.25 s frames on the null back-end, three clips "v0", "v1", "v2" of 0.1 s.
class Audio : public WorldTest {
 protected:
  // A frame of 0.25 s is longer than a 0.1 s clip, so an unlooped sound is over within a frame or
  // so. Play on awake is off so that the play history holds just what a test starts.
  Audio() : WorldTest(0.25), audio(std::make_unique<platform::NullAudioBackend>()) {
    world.AddSystem(audio);
    for (int i = 0; i < 3; ++i) clips.push_back(Clip("v" + std::to_string(i), 0.1f));
    SceneObject& o = world.CreateObject("Speaker");
    source = &o.AddComponent<AudioSource>();
    source->SetPlayOnAwake(false);
  }
  // The audio system is a member of this fixture and is destroyed before the world in the base
  // class, so the world must let go of it first.
  ~Audio() override { world.RemoveSystem(audio); }

  std::unique_ptr<AudioClip> Clip(const std::string& name, float seconds) {
    // One channel at 1000 samples a second: a clip of 0.1 s gets 100 samples.
    return std::make_unique<AudioClip>(name, 1000, 1, std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 1));
  }
  platform::NullAudioBackend& Null() { return static_cast<platform::NullAudioBackend&>(audio.Backend()); }
  // Takes the first n clips with the volumes 0.5, 0.6 and 0.7. The fixture has three clips, so n
  // must not exceed 3. The variant holds plain pointers to them, and the fixture stays the owner.
  CAudioVariant Variants(int n) {
    CAudioVariant v;
    for (int i = 0; i < n; ++i) {
      CAudioVariantSource s;
      s.Clip = clips[static_cast<size_t>(i)].get();
      s.Volume = 0.5f + 0.1f * static_cast<float>(i);
      v.Clips.push_back(s);
    }
    return v;
  }
  // The clip names of every play so far.
  std::vector<std::string> Played() {
    std::vector<std::string> out;
    for (const auto& voice : Null().History()) out.push_back(voice.clip->name);
    return out;
  }
  // Steps until game time reaches `t`.
  void RunTo(float t) {
    while (platform::Time::Now() + 1e-4f < t) world.Step();
  }

  platform::AudioSystem audio;
  std::vector<std::unique_ptr<AudioClip>> clips;
  AudioSource* source = nullptr;
};

TEST_F(Audio, VariantsPlayInTurnAsOneShotsWithTheirVolumes) {
  world.Step();
  CAudioVariant v = Variants(3);
  // Five plays over three clips wrap round once: the last one is index 1, with volume 0.5 + 0.1 =
  // 0.6, and index 2 is next.
  for (int i = 0; i < 5; ++i) v.PlayNext(source);
  EXPECT_EQ(Played(), (std::vector<std::string>{"v0", "v1", "v2", "v0", "v1"}));
  EXPECT_EQ(source->GetClip(), clips[1].get());
  EXPECT_FLOAT_EQ(source->GetVolume(), 0.6f);
  EXPECT_EQ(v.NextIndex(), 2);
}

TEST_F(Audio, AfterAQuietSpellLongerThanTheTimeoutTheListStartsOver) {
  struct Case {
    float at;
    const char* clip;
  };
  // Timeout 2 s: the spell must be strictly longer; exactly 2 s does not restart.
  const std::vector<Case> cases = {{0.0f, "v0"}, {1.0f, "v1"}, {5.0f, "v0"}, {7.0f, "v1"}, {9.25f, "v0"}};
  CAudioVariant v = Variants(3);
  v.StartAtStartupWhenTimeoutExceeded = true;
  v.TimeoutSecond = 2.0f;
  // The first step leaves game time at 0, which is the time the first case plays at.
  world.Step();
  for (const Case& c : cases) {
    RunTo(c.at);
    v.PlayNext(source);
    EXPECT_EQ(Played().back(), c.clip) << "at " << c.at;
    EXPECT_FLOAT_EQ(v.LastPlayTime(), c.at);
  }
}

TEST_F(Audio, AnEmptyListPlaysNothingAndKeepsItsTime) {
  // Game time has to move off 0 first; otherwise a last play time of 0 would not show that the
  // empty list left it alone.
  Frames(3);
  CAudioVariant v;
  v.PlayNext(source);
  v.PlayLoopable(source);
  EXPECT_TRUE(Played().empty());
  EXPECT_EQ(v.LastPlayTime(), 0.0f);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(Audio, AVariantWithoutItsOwnPitchPutsTheSourceBackToPitchOne) {
  world.Step();
  CAudioVariant v = Variants(2);
  v.Clips[0].PitchEnabled = true;
  v.Clips[0].Pitch = 1.5f;
  v.Clips[1].Pitch = 0.5f;  // not enabled: not used
  v.PlayNext(source);
  EXPECT_FLOAT_EQ(source->GetPitch(), 1.5f);
  // The second variant has a pitch of 0.5 that is not enabled. The source must neither take it nor
  // keep the 1.5 of the play before.
  v.PlayNext(source);
  EXPECT_FLOAT_EQ(source->GetPitch(), 1.0f);
}

TEST_F(Audio, ALoopableVariantBecomesTheSourcesLoopingClipAndLeavesThePitch) {
  world.Step();
  CAudioVariant v = Variants(2);
  v.Clips[0].PitchEnabled = true;
  v.Clips[0].Pitch = 2.0f;
  source->SetPitch(0.8f);
  // Unlike PlayNext, the looping play ignores the variant's pitch even when it is enabled: the
  // source stays at 0.8 and does not go to 2.0.
  v.PlayLoopable(source);
  EXPECT_EQ(source->GetClip(), clips[0].get());
  EXPECT_TRUE(source->GetLoop());
  EXPECT_FLOAT_EQ(source->GetPitch(), 0.8f);
  Frames(4);  // a 0.1 s clip, a second later: still heard
  EXPECT_TRUE(source->IsPlaying());
  // Looping plays step through the list as well, so the second call takes the next clip.
  v.PlayLoopable(source);
  EXPECT_EQ(source->GetClip(), clips[1].get());
}

TEST_F(Audio, WithoutASourceNothingChangesAndThatIsReportedOnce) {
  platform::ScopedLogCapture capture;
  CAudioVariant v = Variants(3);
  // The two calls without a source produce one message between them, and the place in the list
  // does not advance.
  v.PlayNext(nullptr);
  v.PlayLoopable(nullptr);
  EXPECT_EQ(v.NextIndex(), 0);
  EXPECT_EQ(capture.Sink().Messages(platform::LogChannel::Diagnostics),
            (std::vector<std::string>{"CAudioVariant: no audio source to play on; the sound is skipped"}));
}

TEST_F(Audio, ThePlayerKeepsItsOwnPlaceAndLeavesThePitch) {
  world.Step();
  SceneObject& o = world.CreateObject("Player");
  auto& own = o.AddComponent<AudioSource>();
  own.SetPlayOnAwake(false);
  auto& player = o.AddComponent<CAudioPlayer>();
  // The player picks up the audio source on its own object, yet PlayNext below plays on the source
  // passed to it.
  EXPECT_EQ(player.mAudioSource.Get(), &own);
  player.PlayList = Variants(2);
  player.PlayList.Clips[0].PitchEnabled = true;
  player.PlayList.Clips[0].Pitch = 3.0f;
  source->SetPitch(0.9f);
  // Three plays over two clips give the places 0, 1, 0 and leave 1 as the next. The first clip's
  // enabled pitch of 3.0 must not reach the source, which stays at 0.9.
  for (int i = 0; i < 3; ++i) player.PlayNext(source);
  EXPECT_EQ(Played(), (std::vector<std::string>{"v0", "v1", "v0"}));
  EXPECT_FLOAT_EQ(source->GetPitch(), 0.9f);
  EXPECT_EQ(player.PlayList.NextIndex(), 0);  // the list's own place is not used
  EXPECT_EQ(player.NextIndex(), 1);
}

TEST_F(Audio, FadesChangeTheVolumeFromTheFirstStepAndLeaveTheSourcePlaying) {
  struct Case {
    float duration, target;
    std::vector<float> volumes;  // in the starting call, then after each frame
  };
  // The first step is taken inside the starting call and already counts one frame: with 1 s to go
  // from 1.0 to 0.0, 0.25 s gives 0.75. From 1.0 to 0.6 in 0.5 s the halfway step is 0.8. A
  // duration of 0 takes no step at all, so the target is not applied either.
  const std::vector<Case> cases = {
      {1.0f, 0.0f, {0.75f, 0.5f, 0.25f, 0.0f, 0.0f}},
      {0.5f, 0.6f, {0.8f, 0.6f, 0.6f}},
      {0.0f, 0.0f, {1.0f, 1.0f}},  // ends at once, volume unchanged
  };
  // The sound manager serves here merely as a component that can run the fade routine.
  auto& runner = world.CreateObject("Runner").AddComponent<CSoundManager>();
  world.Step();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.duration);
    // A fade starts from the source's current volume, so each case puts it back to 1.0. The loop
    // keeps the 0.1 s clip sounding, so that IsPlaying at the end tells whether the fade stopped
    // it.
    source->SetVolume(1.0f);
    source->SetClip(clips[0].get());
    source->SetLoop(true);
    source->Play();
    runner.StartRoutine(CFadeAudioSource::StartFade(source, c.duration, c.target));
    for (size_t i = 0; i < c.volumes.size(); ++i) {
      EXPECT_NEAR(source->GetVolume(), c.volumes[i], 1e-5f) << "step " << i;
      world.Step();
    }
    EXPECT_EQ(world.Routines().ActiveCount(), 0u);
    EXPECT_TRUE(source->IsPlaying());
  }
}

TEST_F(Audio, AFadeWhoseSourceGoesAwayEndsQuietly) {
  auto& runner = world.CreateObject("Runner").AddComponent<CSoundManager>();
  world.Step();
  runner.StartRoutine(CFadeAudioSource::StartFade(source, 1.0f, 0.0f));
  // The source goes away in the middle of the fade, so the routine has to notice this on its next
  // step and end. The fixture's `source` pointer must not be used after this line.
  world.DestroyImmediate(source->GetSceneObject());
  world.Step();
  EXPECT_EQ(world.Routines().ActiveCount(), 0u);
}

TEST_F(Audio, TheSoundManagerSetsUpWithoutPlayingAndStopsAtOnceOrByAFade) {
  auto& manager = world.CreateObject("Sound").AddComponent<CSoundManager>();
  EXPECT_EQ(CSoundManager::Instance.Get(), &manager);
  manager.PlaySound(source, clips[2].get(), 0.3f);
  EXPECT_EQ(source->GetClip(), clips[2].get());
  EXPECT_FLOAT_EQ(source->GetVolume(), 0.3f);
  EXPECT_FALSE(source->IsPlaying());

  source->SetLoop(true);
  source->Play();
  // With a fade time of 0 the source is stopped and the target volume of 1.0 plays no part. The
  // clip is looped, so the silence cannot come from the clip running out.
  manager.StopSound(source, nullptr, 0.0f, 1.0f);
  world.Step();
  EXPECT_FALSE(source->IsPlaying());

  source->Play();
  manager.StopSound(source, nullptr, 0.5f, 0.0f);
  // Three frames are 0.75 s, enough for the 0.5 s fade from 0.3 down to 0.
  Frames(3);
  EXPECT_FLOAT_EQ(source->GetVolume(), 0.0f);
  EXPECT_TRUE(source->IsPlaying());  // a fade does not stop the source
}

// One-off carriers from a pool: each plays its clip when handed out and goes back when it ends.
class SoundCarriers : public Audio {
 protected:
  SoundCarriers() {
    carrier = &world.CreateTemplate("Hit Sound");
    auto& s = carrier->AddComponent<AudioSource>();
    s.SetClip(clips[0].get());  // 0.1 s
    carrier->AddComponent<CAudioSourceHolder>();
    SceneObject& p = world.CreateObject("Pool");
    // The pool object is switched off while its list is filled in, so the carrier is already
    // listed when the pool becomes active. Two copies are enough for the test that has two
    // carriers out at once.
    p.SetActive(false);
    pool = &p.AddComponent<CObjectPoolingSystem>();
    CSourceObjectInfo info;
    info.SourceObject = carrier;
    info.PoolCount = 2;
    pool->SourceObjectInfo.push_back(info);
    p.SetActive(true);
  }
  // The log switch is static and outlasts the fixture, so it is left on for the tests that follow.
  ~SoundCarriers() override { platform::Log::SetEnabled(true); }
  SceneObject* carrier = nullptr;
  CObjectPoolingSystem* pool = nullptr;
};

TEST_F(SoundCarriers, ACarrierGoesBackOnceItsSoundHasEndedAndWaitsAfreshWhenReused) {
  SceneObject* a = pool->GetGameObjectFromPool(carrier);
  a->SetActive(true);  // plays on activation
  auto* holder = a->GetComponent<CAudioSourceHolder>();
  EXPECT_EQ(holder->mAudioSource.Get(), a->GetComponent<AudioSource>());
  world.Step();
  EXPECT_TRUE(a->ActiveSelf());
  // The holder first has to see the sound playing and remembers that. A later frame in which the
  // source is silent then means that the sound has ended and the carrier can go back.
  EXPECT_TRUE(holder->HasPlayedOnce());
  Frames(2);
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_EQ(pool->DestroyedCount(), 1u);
  // The mark is cleared on the way back; a reused carrier that kept it could be returned before
  // its new sound was heard.
  EXPECT_FALSE(holder->HasPlayedOnce());

  // Switched back on by hand, it plays again and goes back again.
  a->SetActive(true);
  Frames(3);
  EXPECT_FALSE(a->ActiveSelf());
}

TEST_F(SoundCarriers, ACarrierThatNeverSoundsOrIsToldToStayIsNeverReturned) {
  SceneObject* silent = pool->GetGameObjectFromPool(carrier);
  // Must come before the activation, which is what starts the clip. This carrier never sounds, so
  // the holder never sees a sound end and does not return it.
  silent->GetComponent<AudioSource>()->SetPlayOnAwake(false);
  silent->SetActive(true);
  SceneObject* kept = pool->GetGameObjectFromPool(carrier);
  kept->GetComponent<CAudioSourceHolder>()->DestroyOnClipEnded = false;
  kept->SetActive(true);
  // Eight frames are 2 s, well beyond the three after which an ordinary carrier has gone back.
  Frames(8);
  EXPECT_TRUE(silent->ActiveSelf());
  EXPECT_TRUE(kept->ActiveSelf());
  EXPECT_EQ(pool->DestroyedCount(), 0u);

  AudioSource* kept_source = kept->GetComponent<AudioSource>();
  // Looping keeps the short clip sounding, so the silence checked below can only come from the
  // holder's Stop.
  kept_source->SetLoop(true);
  kept_source->Play();
  world.Step();
  EXPECT_TRUE(kept_source->IsPlaying());
  kept->GetComponent<CAudioSourceHolder>()->Stop();
  world.Step();
  EXPECT_FALSE(kept_source->IsPlaying());
}

}  // namespace
