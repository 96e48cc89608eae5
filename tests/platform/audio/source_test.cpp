// Audio sources on the null back-end: play on activation, lengths, one-shots, volume changes,
// stopping, and the OpenAL back-end on the silent driver.
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Synth.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

using namespace platform;

namespace {

// 1/60 s frames, a null back-end, and a clip of a chosen length.
class AudioWorld : public ::testing::Test {
 protected:
  AudioWorld() : audio(std::make_unique<NullAudioBackend>()) { world.AddSystem(audio); }

  // The cast holds because the constructor handed the system this very type of back-end.
  NullAudioBackend& Null() { return static_cast<NullAudioBackend&>(audio.Backend()); }
  // At 1000 Hz in mono one sample is one millisecond, so 0.5 s is 500 samples. Their value is
  // irrelevant here; the tests look at length and settings.
  std::unique_ptr<AudioClip> Clip(const char* name, float seconds) {
    return std::make_unique<AudioClip>(name, 1000, 1, std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 1));
  }
  // A stored template with a source, the way a pool keeps its carriers.
  SceneObject& Carrier(AudioClip* clip, bool play_on_awake = true) {
    SceneObject& t = world.CreateTemplate("Carrier");
    auto& s = t.AddComponent<AudioSource>();
    s.SetClip(clip);
    s.SetPlayOnAwake(play_on_awake);
    return t;
  }
  // Counts the steps until the source falls silent. The limit keeps a source that does not stop
  // from hanging the test, and it lies well above the longest play measured, about 120 frames.
  int FramesPlaying(AudioSource& s, int limit = 200) {
    int n = 0;
    while (s.IsPlaying() && n < limit) {
      world.Step();
      ++n;
    }
    return n;
  }

  // Declared before the world so that it is destroyed after it; the world has this system added to
  // it in the constructor.
  AudioSystem audio;
  World world;
};

}  // namespace

TEST_F(AudioWorld, ACarrierClonedActivePlaysAtOnceAndAgainOnEveryActivation) {
  auto clip = Clip("hit", 0.5f);
  // No Step follows, so the sound must have started inside Instantiate, through the activation of
  // the copy.
  SceneObject& copy = world.Instantiate(Carrier(clip.get()));
  auto& source = *copy.GetComponent<AudioSource>();
  EXPECT_TRUE(source.IsPlaying());
  ASSERT_EQ(Null().Voices().size(), 1u);
  EXPECT_EQ(Null().Voices()[0].clip->name, "hit");

  copy.SetActive(false);  // back to the pool: silence
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(Null().Voices().empty());
  copy.SetActive(true);  // reused
  EXPECT_TRUE(source.IsPlaying());
  // The history keeps each start, while Voices holds just what sounds now. Two entries mean that
  // the second activation began a new play.
  EXPECT_EQ(Null().History().size(), 2u);

  SceneObject& quiet = world.Instantiate(Carrier(clip.get(), false));
  EXPECT_FALSE(quiet.GetComponent<AudioSource>()->IsPlaying());
}

// Steps the world until the source stops and compares the number of frames with a small range,
// which leaves room for rounding at either end of the play.
TEST_F(AudioWorld, IsPlayingFollowsTheClipLengthOverPitch) {
  struct Case {
    float clip_sec;
    float pitch;
    int min_frames;
    int max_frames;
  };
  // 60 frames a second; a play lasts its length / pitch, and at least through the next frame.
  const Case cases[] = {{0.5f, 1.0f, 29, 32}, {0.5f, 2.0f, 14, 17}, {0.001f, 1.0f, 1, 2}, {1.0f, 0.5f, 119, 122}};
  for (const Case& c : cases) {
    auto clip = Clip("c", c.clip_sec);
    SceneObject& o = world.Instantiate(Carrier(clip.get(), false));
    auto& s = *o.GetComponent<AudioSource>();
    s.SetPitch(c.pitch);
    s.Play();
    int frames = FramesPlaying(s);
    EXPECT_GE(frames, c.min_frames) << c.clip_sec << " s at pitch " << c.pitch;
    EXPECT_LE(frames, c.max_frames) << c.clip_sec << " s at pitch " << c.pitch;
    // The object goes before the clip does: the clip belongs to this round of the loop, and the
    // source still points at it.
    world.DestroyImmediate(o);
  }
}

TEST_F(AudioWorld, AVolumeSetRightAfterActivationAppliesToTheSoundJustStarted) {
  auto clip = Clip("hit", 1.0f);
  SceneObject& o = world.Instantiate(Carrier(clip.get()));
  auto& s = *o.GetComponent<AudioSource>();
  s.SetVolume(0.75f);
  ASSERT_EQ(Null().Voices().size(), 1u);
  // The running voice takes the new volume, whereas its history entry below keeps the settings it
  // was started with.
  EXPECT_FLOAT_EQ(Null().Voices()[0].settings.volume, 0.75f);
  EXPECT_FLOAT_EQ(Null().History()[0].settings.volume, 1.0f);  // it started at the old volume
}

// A one-shot's loudness is the source volume times its own scale, and the source keeps that scale
// for as long as the shot sounds.
TEST_F(AudioWorld, OneShotsOverlapScaleWithTheSourceVolumeAndStopWithIt) {
  auto clip = Clip("music", 2.0f);
  auto coin = Clip("coin", 0.2f);
  SceneObject& o = world.Instantiate(Carrier(clip.get(), false));
  auto& s = *o.GetComponent<AudioSource>();
  s.SetVolume(0.5f);
  s.PlayOneShot(*coin, 0.5f);
  s.PlayOneShot(*coin);
  ASSERT_EQ(Null().Voices().size(), 2u);
  // 0.5 from the source times 0.5 for the shot; the next one was given no scale and counts as 1.
  EXPECT_FLOAT_EQ(Null().Voices()[0].settings.volume, 0.25f);
  EXPECT_FLOAT_EQ(Null().Voices()[1].settings.volume, 0.5f);
  s.SetVolume(1.0f);
  // Raising the source to 1.0 gives 1.0 * 0.5, so the shot's own scale survived the change.
  EXPECT_FLOAT_EQ(Null().Voices()[0].settings.volume, 0.5f);
  EXPECT_TRUE(s.IsPlaying());  // one-shots count
  s.Play();                    // the assigned clip plays beside them
  // Play adds the clip's voice and leaves both coins sounding. Stop then ends the three of them
  // together.
  EXPECT_EQ(Null().Voices().size(), 3u);
  s.Stop();
  EXPECT_TRUE(Null().Voices().empty());
  EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioWorld, PlayRestartsFromTheStartAndALoopPlaysUntilStopped) {
  auto clip = Clip("loop", 0.1f);
  SceneObject& o = world.Instantiate(Carrier(clip.get(), false));
  auto& s = *o.GetComponent<AudioSource>();
  s.SetLoop(true);
  s.Play();
  // Thirty frames are half a second, five times the length of the clip, so only looping can keep
  // it playing.
  for (int i = 0; i < 30; ++i) world.Step();
  EXPECT_TRUE(s.IsPlaying());
  s.Play();
  ASSERT_EQ(Null().Voices().size(), 1u);  // restarted, not doubled
  // The exact zero holds because no Step has moved the new voice on yet.
  EXPECT_EQ(Null().Voices()[0].position_sec, 0.0);
  s.Stop();
  world.Step();
  world.Step();
  EXPECT_FALSE(s.IsPlaying());
}

// Two listeners are enabled for a while, and the one created first wins until its object is
// switched off. Positions are read after a Step, since that is when the listener is passed to the
// back-end.
TEST_F(AudioWorld, TheListenerFollowsTheFirstEnabledAudioListener) {
  SceneObject& cam = world.CreateObject("Main Camera");
  cam.AddComponent<AudioListener>();
  cam.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
  world.Step();
  EXPECT_EQ(Null().ListenerPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
  SceneObject& other = world.CreateObject("Other");
  other.AddComponent<AudioListener>();
  other.GetTransform().SetPosition({9.0f, 9.0f, 9.0f});
  world.Step();
  // The second listener sits elsewhere, so a wrong choice would show as 9, 9, 9.
  EXPECT_EQ(Null().ListenerPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
  cam.SetActive(false);
  world.Step();
  EXPECT_EQ(Null().ListenerPosition(), glm::vec3(9.0f, 9.0f, 9.0f));
}

TEST_F(AudioWorld, ClonesCopyTheAuthoredSettingsAndNamedOperationsReachTheSource) {
  // Registered before TypeRegistry::Call is asked for operations by name further down.
  RegisterAudioTypes();
  auto clip = Clip("c", 1.0f);
  SceneObject& t = Carrier(clip.get(), false);
  auto& ts = *t.GetComponent<AudioSource>();
  ts.SetVolume(0.3f);
  ts.SetPitch(1.5f);
  ts.SetLoop(true);
  SceneObject& copy = world.Instantiate(t);
  auto& s = *copy.GetComponent<AudioSource>();
  EXPECT_EQ(s.GetClip(), clip.get());
  EXPECT_FLOAT_EQ(s.GetVolume(), 0.3f);
  EXPECT_FLOAT_EQ(s.GetPitch(), 1.5f);
  EXPECT_TRUE(s.GetLoop());
  EXPECT_TRUE(TypeRegistry::Call(s, "Play"));
  EXPECT_TRUE(s.IsPlaying());
  // The pitch set on the template got as far as the voice, not just into the copy's field.
  EXPECT_FLOAT_EQ(Null().Voices()[0].settings.pitch, 1.5f);
  EXPECT_TRUE(TypeRegistry::Call(s, "Stop"));
  EXPECT_TRUE(Null().Voices().empty());
}

// A play lasts its length divided by the pitch, so a pitch of 0 would have no end. The source has
// to come out with something above zero, and a negative volume has to become 0.
TEST_F(AudioWorld, OutOfRangeSettingsAreKeptPlayable) {
  auto clip = Clip("c", 1.0f);
  SceneObject& o = world.Instantiate(Carrier(clip.get(), false));
  auto& s = *o.GetComponent<AudioSource>();
  s.SetPitch(0.0f);
  s.SetVolume(-3.0f);
  s.Play();
  ASSERT_EQ(Null().Voices().size(), 1u);
  EXPECT_GT(Null().Voices()[0].settings.pitch, 0.0f);
  EXPECT_EQ(Null().Voices()[0].settings.volume, 0.0f);
}

// This world has no AudioSystem at all. Activating a source in it must neither crash nor count as
// playing, and two copies must not bring two reports.
TEST(AudioSourceWithoutSystem, IsSilentAndSaysSoOnce) {
  World world;
  ScopedLogCapture capture;
  auto clip = SynthCoinClip();
  SceneObject& t = world.CreateTemplate("t");
  t.AddComponent<AudioSource>().SetClip(clip.get());
  SceneObject& a = world.Instantiate(t);
  world.Instantiate(t);
  EXPECT_FALSE(a.GetComponent<AudioSource>()->IsPlaying());
  auto diag = capture.Sink().Messages(LogChannel::Diagnostics);
  // At most one rather than exactly one: the report comes once per run, so an earlier test in the
  // same process may have used it up.
  EXPECT_LE(diag.size(), 1u);  // reported once per run
}

// Runs the real back-end through a voice's whole life, then through more voices than it has
// sources for. Without a usable device the test is skipped, not failed.
TEST(OpenAlBackend, PlaysStopsAndReportsOnTheSilentDriver) {
  std::string error;
  auto backend = CreateOpenAlBackend(&error);
  if (!backend) GTEST_SKIP() << error << " (run with ALSOFT_DRIVERS=null)";
  auto clip = SynthRewardClip();
  VoiceSettings loop;
  loop.loop = true;
  VoiceId v = backend->Play(clip->Data(), loop);
  // Id 0 stands for no voice; Play returns it when nothing could be started, as the last check
  // shows with null data.
  ASSERT_NE(v, 0u);
  EXPECT_TRUE(backend->IsPlaying(v));
  loop.volume = 0.2f;
  loop.spatial = true;
  loop.position = {1, 2, 3};
  backend->Change(v, loop);
  backend->SetListener({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
  backend->Advance(0.016f);
  EXPECT_TRUE(backend->IsPlaying(v));  // a loop does not end
  backend->Stop(v);
  EXPECT_FALSE(backend->IsPlaying(v));

  // More voices than sources: the oldest non-looping voice gives its source up.
  std::vector<VoiceId> voices;
  // Nothing advances the back-end in between, so the first voice can fall silent only by losing
  // its source. Each call still gets a valid id, including the one whose sound was cut off.
  for (int i = 0; i < 40; ++i) voices.push_back(backend->Play(clip->Data(), {}));
  for (VoiceId id : voices) EXPECT_NE(id, 0u);
  EXPECT_FALSE(backend->IsPlaying(voices.front()));
  EXPECT_TRUE(backend->IsPlaying(voices.back()));
  EXPECT_EQ(backend->Play(nullptr, {}), 0u);
}

// The automatic choice depends on the machine, so the test accepts any back-end but wants a
// diagnostic when it had to settle for the null one.
TEST(AudioSystemChoice, NullWhenAskedAndAWorkingBackendOtherwise) {
  EXPECT_STREQ(AudioSystem::CreateBackend(AudioBackendChoice::Null)->Name(), "null");
  ScopedLogCapture capture;
  auto any = AudioSystem::CreateBackend(AudioBackendChoice::Auto);
  ASSERT_TRUE(any);
  // Name returns a C string; wrapping it compares the text instead of the pointers.
  if (std::string(any->Name()) == "null") {
    // No device: said once on the diagnostics channel.
    EXPECT_EQ(capture.Sink().Messages(LogChannel::Diagnostics).size(), 1u);
  }
}

// Out of sight the sound holds where it is; back in sight it goes on from there.
TEST_F(AudioWorld, SoundHoldsWhileTheAppIsAwayAndGoesOnWhenItIsBack) {
  auto clip = Clip("music", 1.0f);
  SceneObject& o = world.Instantiate(Carrier(clip.get()));
  auto& source = *o.GetComponent<AudioSource>();
  for (int i = 0; i < 10; ++i) world.Step();
  ASSERT_EQ(Null().Voices().size(), 1u);
  const double at = Null().Voices()[0].position_sec;
  world.Suspend();
  EXPECT_TRUE(Null().Paused());
  for (int i = 0; i < 200; ++i) world.Step();  // longer than the clip
  ASSERT_EQ(Null().Voices().size(), 1u);
  EXPECT_EQ(Null().Voices()[0].position_sec, at);
  world.Resume();
  EXPECT_FALSE(Null().Paused());
  world.Step();
  EXPECT_GT(Null().Voices()[0].position_sec, at);
  EXPECT_TRUE(source.IsPlaying());
}
