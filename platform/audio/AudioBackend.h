#pragma once
// Where sounds go. A voice is one play of one clip; the back-end reports whether it is still
// heard. Back-ends: OpenAL (a device) and null (silent; a voice lasts its clip's length divided by
// its pitch, counted in the frames' unscaled time), chosen once at start-up.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/audio/AudioClip.h"

namespace platform {

using VoiceId = uint64_t;  // 0 is none

struct VoiceSettings {
  float volume = 1.0f;    // 0 and up
  float pitch = 1.0f;     // playback speed; kept above 0
  bool loop = false;
  bool spatial = false;   // false: heard as is, wherever the listener is
  glm::vec3 position{0.0f};
};

// The values a back-end may take: volume >= 0, pitch in [0.01, 10], NaN as the default.
VoiceSettings Sanitized(VoiceSettings s);

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* Name() const = 0;
  // 0 when no voice could be had.
  virtual VoiceId Play(const std::shared_ptr<const ClipData>& clip, const VoiceSettings& settings) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;
  virtual void Change(VoiceId voice, const VoiceSettings& settings) = 0;
  virtual void SetListener(glm::vec3 position, glm::vec3 forward, glm::vec3 up) = 0;
  // Once per frame, with the frame's unscaled seconds.
  virtual void Advance(float seconds) = 0;
  // Holds every sounding voice where it is (the app went out of sight), or lets them go on.
  virtual void SetPaused(bool paused) = 0;
};

// Silent, deterministic: for tests and machines without a sound device.
class NullAudioBackend final : public AudioBackend {
 public:
  struct Voice {
    VoiceId id;
    std::shared_ptr<const ClipData> clip;
    VoiceSettings settings;
    double position_sec = 0.0;  // how far into the clip
  };

  const char* Name() const override { return "null"; }
  VoiceId Play(const std::shared_ptr<const ClipData>& clip, const VoiceSettings& settings) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void Change(VoiceId voice, const VoiceSettings& settings) override;
  void SetListener(glm::vec3 position, glm::vec3 forward, glm::vec3 up) override;
  void Advance(float seconds) override;
  void SetPaused(bool paused) override { paused_ = paused; }
  bool Paused() const { return paused_; }

  // What is sounding now, and the last 1024 plays (with the settings each started with).
  const std::vector<Voice>& Voices() const { return voices_; }
  const std::vector<Voice>& History() const { return history_; }
  const Voice* Find(VoiceId voice) const;
  glm::vec3 ListenerPosition() const { return listener_; }

 private:
  std::vector<Voice> voices_;
  std::vector<Voice> history_;
  VoiceId next_ = 1;
  glm::vec3 listener_{0.0f};
  bool paused_ = false;
};

// OpenAL Soft on the default device; nullptr (and `error` says why) when there is no device.
std::unique_ptr<AudioBackend> CreateOpenAlBackend(std::string* error);

}  // namespace platform
