// The game's own sounds: the pull-back hum follows the pull and gives way to the throw at the
// release, the music follows the menu, taps and the player's stored audio settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "DiscTestWorld.h"
#include "disc/CGameSounds.h"
#include "platform/audio/AudioSystem.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Button.h"

using namespace disctest;

namespace {

class GameSounds : public ::testing::Test {
 protected:
  GameSounds() : audio(std::make_unique<platform::NullAudioBackend>()) {
    w.World().AddSystem(audio);
    platform::SceneObject& root = w.World().CreateObject("Sound");
    root.SetActive(false);
    auto source = [&](const char* name) -> platform::AudioSource& {
      platform::SceneObject& o = w.World().CreateObject(name);
      o.SetParent(&root);
      auto& s = o.AddComponent<platform::AudioSource>();
      s.SetPlayOnAwake(false);
      return s;
    };
    sounds = &root.AddComponent<CGameSounds>();
    sounds->EffectSource = &source("Effects");
    sounds->PullSource = &source("Pull");
    sounds->MusicSource = &source("Music");
    sounds->PullBackClip = pull.get();
    sounds->ThrowClip = whoosh.get();
    sounds->TapClip = tap.get();
    sounds->MenuMusic = menu_music.get();
    sounds->PlayMusic = play_music.get();
    sounds->MusicFadeSec = 0.2f;
    root.SetActive(true);
  }
  ~GameSounds() override {
    w.World().RemoveSystem(audio);
    platform::AudioSystem::SetBusVolume(platform::AudioBus::Music, 1.0f);
    platform::AudioSystem::SetBusVolume(platform::AudioBus::Sound, 1.0f);
  }
  platform::NullAudioBackend& Null() { return static_cast<platform::NullAudioBackend&>(audio.Backend()); }
  static std::unique_ptr<platform::AudioClip> Clip(const char* name, float sec) {
    return std::make_unique<platform::AudioClip>(name, 1000, 1, std::vector<int16_t>(static_cast<size_t>(sec * 1000), 9));
  }
  int Plays(const platform::AudioClip& clip) {
    const auto& h = Null().History();
    return static_cast<int>(std::count_if(h.begin(), h.end(), [&](const auto& v) { return v.clip == clip.Data(); }));
  }
  const platform::NullAudioBackend::Voice* Sounding(const platform::AudioClip& clip) {
    for (const auto& v : Null().Voices())
      if (v.clip == clip.Data()) return &v;
    return nullptr;
  }

  std::unique_ptr<platform::SettingsStore> store = platform::SettingsStore::InMemory();
  DiscWorld w;
  platform::AudioSystem audio;
  std::unique_ptr<platform::AudioClip> pull = Clip("PullHum", 0.5f), whoosh = Clip("Throw", 0.3f),
                                       tap = Clip("Tap", 0.05f), menu_music = Clip("MusicMenu", 8.0f),
                                       play_music = Clip("MusicPlay", 8.0f);
  CGameSounds* sounds = nullptr;
};

}  // namespace

TEST_F(GameSounds, ThePullHumRisesWithThePullAndTheReleaseThrowsWithAWhoosh) {
  auto& level = w.AddLevel(OpenLevel());
  w.ShowAndStart(level);
  platform::SceneObject& disc = w.Disc(level, 0);
  const glm::vec3 p = disc.GetTransform().Position();
  w.Press(p + glm::vec3(0.0f, 0.1f, 0.0f));
  w.Drag({p.x, kDiscY, p.z - 0.1f});
  w.Step();
  EXPECT_EQ(sounds->PullPitch(), 0.0f) << "too short a pull to throw: silent";
  EXPECT_EQ(Sounding(*pull), nullptr);

  w.Drag({p.x, kDiscY, p.z - 0.4f});
  w.Step();
  const float low = sounds->PullPitch();
  ASSERT_NE(Sounding(*pull), nullptr) << "the hum plays while the pull would throw";
  EXPECT_TRUE(Sounding(*pull)->settings.loop);
  w.Drag({p.x, kDiscY, p.z - 1.5f});  // past full power
  w.Step();
  EXPECT_GT(sounds->PullPitch(), low + 0.5f);
  EXPECT_FLOAT_EQ(sounds->PullPitch(), sounds->PullPitchHigh);
  EXPECT_FLOAT_EQ(Sounding(*pull)->settings.pitch, sounds->PullPitchHigh);
  EXPECT_EQ(Plays(*pull), 1) << "one loop, bent in pitch, not restarted";

  w.Release();
  w.Step();
  EXPECT_EQ(Sounding(*pull), nullptr);
  EXPECT_EQ(Plays(*whoosh), 1);
  EXPECT_EQ(disc.GetComponent<CDisc>()->CurrentDiscState, EDiscState::OnMoving);
}

TEST_F(GameSounds, TheMenuHasItsMusicAndPlayItsOwnFadedIn) {
  platform::SceneObject& menu = w.World().CreateObject("MainMenu");
  sounds->MenuPanel = &menu;
  w.Step();
  ASSERT_EQ(sounds->CurrentMusic(), menu_music.get());
  w.Step(15);
  ASSERT_NE(Sounding(*menu_music), nullptr);
  const float full = CGameSounds::DefaultMusicVolume / 100.0f;  // the music group's volume
  EXPECT_FLOAT_EQ(Sounding(*menu_music)->settings.volume, full);
  EXPECT_TRUE(Sounding(*menu_music)->settings.loop);

  menu.SetActive(false);  // play starts
  w.Step(3);
  ASSERT_NE(Sounding(*menu_music), nullptr) << "faded out, not cut";
  EXPECT_LT(Sounding(*menu_music)->settings.volume, full);
  w.Step(10);
  EXPECT_EQ(Sounding(*menu_music), nullptr);
  EXPECT_EQ(sounds->CurrentMusic(), play_music.get());
  ASSERT_NE(Sounding(*play_music), nullptr);
  w.Step(15);
  EXPECT_FLOAT_EQ(Sounding(*play_music)->settings.volume, full);
}

TEST_F(GameSounds, SettingsAreStoredClampedAndHeardByTheMusicAndSoundGroups) {
  EXPECT_EQ(CGameSounds::MusicVolume(), CGameSounds::DefaultMusicVolume) << "never set";
  EXPECT_EQ(CGameSounds::SoundVolume(), CGameSounds::DefaultSoundVolume);
  EXPECT_FALSE(CGameSounds::IsMuted());

  CGameSounds::SetMusicVolume(150);
  CGameSounds::SetSoundVolume(40);
  EXPECT_EQ(store->GetInt(CGameSounds::MusicVolumeKey), 100);
  EXPECT_EQ(store->GetInt(CGameSounds::SoundVolumeKey), 40);
  EXPECT_FLOAT_EQ(platform::AudioSystem::BusVolume(platform::AudioBus::Music), 1.0f);
  EXPECT_FLOAT_EQ(platform::AudioSystem::BusVolume(platform::AudioBus::Sound), 0.4f);

  sounds->ToggleMute();
  EXPECT_EQ(store->GetInt(CGameSounds::MutedKey), 1);
  EXPECT_FLOAT_EQ(platform::AudioSystem::BusVolume(platform::AudioBus::Music), 0.0f);
  EXPECT_FLOAT_EQ(platform::AudioSystem::BusVolume(platform::AudioBus::Sound), 0.0f);
  sounds->ToggleMute();
  EXPECT_FLOAT_EQ(platform::AudioSystem::BusVolume(platform::AudioBus::Sound), 0.4f) << "volumes kept across a mute";

  // A button anywhere taps.
  platform::SceneObject& b = w.World().CreateObject("Button");
  b.AddComponent<platform::ui::Button>().Click();
  EXPECT_EQ(Plays(*tap), 1);
}
