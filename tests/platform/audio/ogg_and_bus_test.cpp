// Ogg Vorbis clips (the game's music loops, and files that are not what they claim), and the
// music and sound groups whose volumes scale every source of the group.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

using namespace platform;

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string kAudio = std::string(DP_SOURCE_DIR) + "/assets/Resources/Audio/";

}  // namespace

TEST(AudioClipOgg, TheMusicLoopsDecodeAudibleAndLoopWithoutASeam) {
  for (const char* name : {"MusicMenu", "MusicPlay"}) {
    std::string bytes = ReadFile(kAudio + name + ".ogg");
    ASSERT_FALSE(bytes.empty()) << name;
    std::string error;
    auto clip = AudioClip::FromOgg(name, bytes, &error);
    ASSERT_TRUE(clip) << name << ": " << error;
    EXPECT_EQ(clip->Channels(), 1) << name;
    EXPECT_GT(clip->Length(), 12.0f) << name;
    EXPECT_LT(clip->Length(), 30.0f) << name;
    const auto& s = clip->Data()->samples;
    int peak = 0;
    long long step_sum = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      peak = std::max(peak, std::abs(static_cast<int>(s[i])));
      if (i > 0) step_sum += std::abs(s[i] - s[i - 1]);
    }
    EXPECT_GT(peak, 8000) << name << " is too quiet";
    // Where the loop comes round, the wave goes on as between any two neighbouring samples.
    const double typical_step = static_cast<double>(step_sum) / static_cast<double>(s.size() - 1);
    EXPECT_LT(std::abs(s.back() - s.front()), 20.0 * typical_step + 200.0) << name;
  }
}

TEST(AudioClipOgg, FilesThatAreNoOggVorbisAreRefusedWithAReason) {
  std::string music = ReadFile(kAudio + "MusicMenu.ogg");
  ASSERT_GT(music.size(), 400u);
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", "", "not an Ogg file"},
      {"a wave file", ReadFile(kAudio + "Tap.wav"), "not an Ogg file"},
      {"only the first page", music.substr(0, 120), "not an Ogg Vorbis stream"},
      {"a broken stream", "OggS" + std::string(300, '\x5A'), "not an Ogg Vorbis stream"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(AudioClip::FromOgg(c.name, c.bytes, &error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

namespace {

class Buses : public ::testing::Test {
 protected:
  Buses() : audio(std::make_unique<NullAudioBackend>()) { world.AddSystem(audio); }
  ~Buses() override {
    AudioSystem::SetBusVolume(AudioBus::Music, 1.0f);
    AudioSystem::SetBusVolume(AudioBus::Sound, 1.0f);
  }
  NullAudioBackend& Null() { return static_cast<NullAudioBackend&>(audio.Backend()); }
  AudioSource& Source(const char* name, AudioBus bus, float volume) {
    auto& s = world.CreateObject(name).AddComponent<AudioSource>();
    s.SetPlayOnAwake(false);
    s.SetClip(clip.get());
    s.SetLoop(true);
    s.SetBus(bus);
    s.SetVolume(volume);
    return s;
  }

  std::unique_ptr<AudioClip> clip = std::make_unique<AudioClip>("loop", 1000, 1, std::vector<int16_t>(1000, 1));
  AudioSystem audio;
  World world;
};

}  // namespace

TEST_F(Buses, AGroupsVolumeScalesItsSourcesAndReachesWhatIsPlayingAtTheFramesEnd) {
  AudioSource& music = Source("Music", AudioBus::Music, 0.5f);
  AudioSystem::SetBusVolume(AudioBus::Music, 0.4f);
  music.Play();
  const NullAudioBackend::Voice* v = Null().Find(Null().Voices().at(0).id);
  ASSERT_NE(v, nullptr);
  EXPECT_FLOAT_EQ(v->settings.volume, 0.2f) << "source volume times the group's";

  AudioSystem::SetBusVolume(AudioBus::Music, 0.0f);  // muted while playing
  world.Step();
  EXPECT_FLOAT_EQ(Null().Find(v->id)->settings.volume, 0.0f);
  EXPECT_TRUE(music.IsPlaying()) << "a silent group keeps its loop going, so unmuting resumes it";

  AudioSystem::SetBusVolume(AudioBus::Sound, 0.3f);  // the other group leaves music alone
  AudioSystem::SetBusVolume(AudioBus::Music, 1.0f);
  world.Step();
  EXPECT_FLOAT_EQ(Null().Find(v->id)->settings.volume, 0.5f);
  EXPECT_FLOAT_EQ(AudioSystem::BusVolume(AudioBus::Sound), 0.3f);

  AudioSystem::SetBusVolume(AudioBus::Music, 7.0f);
  EXPECT_FLOAT_EQ(AudioSystem::BusVolume(AudioBus::Music), 1.0f) << "clamped to 0..1";
}
