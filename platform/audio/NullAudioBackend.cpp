#include <algorithm>
#include <cmath>

#include "platform/audio/AudioBackend.h"

namespace platform {
namespace {
constexpr size_t kHistoryKept = 1024;
}

VoiceSettings Sanitized(VoiceSettings s) {
  // Infinities are replaced as well as NaN. The pitch floor of 0.01 keeps positions moving, so a
  // voice that does not loop still comes to its end.
  if (!std::isfinite(s.volume)) s.volume = 1.0f;
  if (!std::isfinite(s.pitch)) s.pitch = 1.0f;
  s.volume = std::max(0.0f, s.volume);
  s.pitch = std::clamp(s.pitch, 0.01f, 10.0f);
  if (!std::isfinite(s.position.x) || !std::isfinite(s.position.y) || !std::isfinite(s.position.z)) s.position = {};
  return s;
}

VoiceId NullAudioBackend::Play(const std::shared_ptr<const ClipData>& clip, const VoiceSettings& settings) {
  if (!clip) return 0;
  // Ids count up from 1 and are not reused, so a stale id finds nothing. The voice shares the clip
  // data, which keeps it alive while playing.
  Voice v{next_++, clip, Sanitized(settings), 0.0};
  voices_.push_back(v);
  history_.push_back(v);
  if (history_.size() > kHistoryKept) history_.erase(history_.begin());  // long headless runs
  return v.id;
}

void NullAudioBackend::Stop(VoiceId voice) {
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; }),
                voices_.end());
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
  for (const Voice& v : voices_)
    if (v.id == voice) return &v;
  return nullptr;
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const { return voice != 0 && Find(voice) != nullptr; }

void NullAudioBackend::Change(VoiceId voice, const VoiceSettings& settings) {
  for (Voice& v : voices_)
    if (v.id == voice) v.settings = Sanitized(settings);
}

void NullAudioBackend::SetListener(glm::vec3 position, glm::vec3, glm::vec3) { listener_ = position; }

void NullAudioBackend::Advance(float seconds) {
  if (paused_ || !(seconds > 0.0f)) return;
  for (Voice& v : voices_) {
    v.position_sec += static_cast<double>(seconds) * v.settings.pitch;
    const double length = v.clip->LengthSeconds();
    if (v.settings.loop && length > 0.0) v.position_sec = std::fmod(v.position_sec, length);
  }
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [](const Voice& v) { return !v.settings.loop && v.position_sec >= v.clip->LengthSeconds(); }),
                voices_.end());
}

}  // namespace platform
