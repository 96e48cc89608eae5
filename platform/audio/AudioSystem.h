#pragma once
// The audio service of a World: owns the back-end, moves the listener to the active
// AudioListener and lets voices advance, once per frame at its end. Add it to the World at
// start-up; sources and listeners find it there.
//
//   auto audio = std::make_unique<AudioSystem>(AudioSystem::CreateBackend(AudioBackendChoice::Auto));
//   world.AddSystem(*audio);
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/World.h"

namespace platform {

class AudioListener;
class AudioSource;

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

 private:
  std::unique_ptr<AudioBackend> backend_;
  uint64_t serial_;
  std::vector<Ref<AudioSource>> sources_;
  std::vector<Ref<AudioListener>> listeners_;
};

}  // namespace platform
