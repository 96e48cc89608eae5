#pragma once
// A sound: 16-bit PCM samples, mono or stereo, at a sample rate. Clips are engine objects, so
// components hold them with Ref<AudioClip> and scene files refer to them as resources. The
// samples are shared with the voices that play them, so a clip can go while it is heard.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

struct ClipData {
  std::string name;
  int sample_rate = 44100;
  int channels = 1;               // 1 or 2, interleaved
  std::vector<int16_t> samples;
  size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
  double LengthSeconds() const { return sample_rate > 0 ? static_cast<double>(Frames()) / sample_rate : 0.0; }
};

class AudioClip final : public Object {
 public:
  // `channels` 1 or 2 and `sample_rate` 1..384000; anything else throws std::invalid_argument.
  AudioClip(std::string name, int sample_rate, int channels, std::vector<int16_t> samples);

  // A RIFF/WAVE file: PCM of 8, 16, 24 or 32 bits, or 32-bit float; mono or stereo. Nothing (and
  // `error` says why) for anything else.
  static std::unique_ptr<AudioClip> FromWav(std::string name, std::string_view bytes, std::string* error = nullptr);
  // An Ogg Vorbis file (decoded whole, with stb_vorbis), mono or stereo. Nothing (and `error`
  // says why) for anything else.
  static std::unique_ptr<AudioClip> FromOgg(std::string name, std::string_view bytes, std::string* error = nullptr);
  // Float samples in -1..1 (clipped), mono.
  static std::unique_ptr<AudioClip> FromFloats(std::string name, int sample_rate, const std::vector<float>& mono);

  const std::string& Name() const { return data_->name; }
  int SampleRate() const { return data_->sample_rate; }
  int Channels() const { return data_->channels; }
  size_t Frames() const { return data_->Frames(); }
  float Length() const { return static_cast<float>(data_->LengthSeconds()); }
  const std::shared_ptr<const ClipData>& Data() const { return data_; }

 private:
  std::shared_ptr<const ClipData> data_;
};

}  // namespace platform
