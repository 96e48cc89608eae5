#pragma once
// The audio service of a World: owns the back-end, moves the listener to the active
// AudioListener and lets voices advance, once per frame at its end. Add it to the World at
// start-up; sources and listeners find it there.
//
//   auto audio = std::make_unique<AudioSystem>(AudioSystem::CreateBackend(AudioBackendChoice::Auto));
//   world.AddSystem(*audio);
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/World.h"

namespace platform {

class AudioListener;
class AudioSource;

// What a source is heard as: each group has a volume of its own (the player's settings).
enum class AudioBus : int32_t { Sound = 0, Music = 1 };

enum class AudioBackendChoice {
  Auto,    // OpenAL, else null with a message on the diagnostics log
  OpenAl,  // OpenAL, else null with a message
  Null,    // silent (headless runs)
};

class AudioSystem final : public FrameSystem {
 public:
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;

  static std::unique_ptr<AudioBackend> CreateBackend(AudioBackendChoice choice);
  // The system of `world`, or nullptr.
  static AudioSystem* Of(const World& world) { return world.GetSystem<AudioSystem>(); }

  AudioBackend& Backend() { return *backend_; }
  // Tells voices of this system from those of another one.
  uint64_t Serial() const { return serial_; }

  void EndFrame(World& world) override;
  // Sound holds while the app is out of sight and goes on where it was when the player is back.
  void Suspended(World&) override { backend_->SetPaused(true); }
  void Resumed(World&) override { backend_->SetPaused(false); }

  // Sources and listeners register while they are enabled on active objects.
  void AddSource(AudioSource& source);
  void RemoveSource(AudioSource& source);
  void AddListener(AudioListener& listener);
  void RemoveListener(AudioListener& listener);
  AudioListener* ActiveListener() const;

  // The volume (0..1) every source of the group is multiplied by, for the whole process; a
  // change reaches sounds already playing at the end of the frame.
  static void SetBusVolume(AudioBus bus, float volume);
  static float BusVolume(AudioBus bus);

 private:
  std::unique_ptr<AudioBackend> backend_;
  uint64_t serial_;
  std::vector<Ref<AudioSource>> sources_;
  std::vector<Ref<AudioListener>> listeners_;
  uint64_t bus_generation_ = 0;
};

}  // namespace platform
