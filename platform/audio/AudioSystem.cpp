#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace platform {
namespace {
uint64_t next_serial = 1;
float bus_volumes[2] = {1.0f, 1.0f};
uint64_t bus_generation = 0;
}  // namespace

void AudioSystem::SetBusVolume(AudioBus bus, float volume) {
  float& v = bus_volumes[static_cast<int>(bus) == 1 ? 1 : 0];
  volume = std::clamp(volume, 0.0f, 1.0f);
  if (v == volume) return;
  v = volume;
  ++bus_generation;
}

float AudioSystem::BusVolume(AudioBus bus) { return bus_volumes[static_cast<int>(bus) == 1 ? 1 : 0]; }

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)), serial_(next_serial++) {
  // Backend() dereferences the pointer unchecked, so a null argument is replaced by the silent
  // back-end.
  if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
}

AudioSystem::~AudioSystem() = default;

std::unique_ptr<AudioBackend> AudioSystem::CreateBackend(AudioBackendChoice choice) {
  if (choice == AudioBackendChoice::Null) return std::make_unique<NullAudioBackend>();
  std::string error;
  if (auto al = CreateOpenAlBackend(&error)) return al;
  Log::DiagError("audio: " + error + "; sounds are silent (null back-end)");
  return std::make_unique<NullAudioBackend>();
}

void AudioSystem::AddSource(AudioSource& source) {
  for (const auto& r : sources_)
    if (r.Get() == &source) return;
  sources_.emplace_back(&source);
}

void AudioSystem::RemoveSource(AudioSource& source) {
  // Refs that have become empty are swept out in the same pass.
  std::erase_if(sources_, [&](const Ref<AudioSource>& r) { return r.Get() == &source || !r; });
}

void AudioSystem::AddListener(AudioListener& listener) {
  for (const auto& r : listeners_)
    if (r.Get() == &listener) return;
  listeners_.emplace_back(&listener);
}

void AudioSystem::RemoveListener(AudioListener& listener) {
  std::erase_if(listeners_, [&](const Ref<AudioListener>& r) { return r.Get() == &listener || !r; });
}

// Listeners stand in the order they were enabled; one that is disabled and enabled again goes to
// the back.
AudioListener* AudioSystem::ActiveListener() const {
  for (const auto& r : listeners_)
    if (AudioListener* l = r.Get()) return l;
  return nullptr;
}

void AudioSystem::EndFrame(World&) {
  if (AudioListener* l = ActiveListener()) {
    const Transform& t = l->GetTransform();
    backend_->SetListener(t.Position(), t.Forward(), t.Up());
  }
  if (bus_generation_ != bus_generation) {
    bus_generation_ = bus_generation;
    for (size_t i = 0; i < sources_.size(); ++i)
      if (AudioSource* s = sources_[i].Get()) s->RefreshVolume();
  }
  backend_->Advance(Time::UnscaledDeltaTime());
  // Indexes: a source never registers during its own Sync, but stay safe against it.
  for (size_t i = 0; i < sources_.size(); ++i)
    if (AudioSource* s = sources_[i].Get()) s->Sync(*this);
  std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
}

}  // namespace platform
