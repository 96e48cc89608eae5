#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <climits>
#include <cstdlib>
#include <stdexcept>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace platform {
namespace {

// The top byte is made unsigned before its shift, because as a plain int a value of 0x80 or more
// would reach the sign bit.
uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

int16_t FromFloat(float f) {
  // NaN is the one value unequal to itself. It has to go first, since clamp would let it through
  // and lround has no defined result for it.
  if (!(f == f)) return 0;
  f = std::clamp(f, -1.0f, 1.0f);
  // Scaling is symmetric: 1.0 gives 32767, -1.0 gives -32767 and 0.5 gives 16384, so -32768 does
  // not occur here.
  return static_cast<int16_t>(std::lround(f * 32767.0f));
}

bool Fail(std::string* error, std::string what) {
  if (error) *error = std::move(what);
  return false;
}

}  // namespace

AudioClip::AudioClip(std::string name, int sample_rate, int channels, std::vector<int16_t> samples) {
  if (channels != 1 && channels != 2) throw std::invalid_argument("an audio clip has 1 or 2 channels, not " + std::to_string(channels));
  if (sample_rate < 1 || sample_rate > 384000) throw std::invalid_argument("sample rate " + std::to_string(sample_rate) + " is out of range");
  auto d = std::make_shared<ClipData>();
  d->name = std::move(name);
  d->sample_rate = sample_rate;
  d->channels = channels;
  d->samples = std::move(samples);
  // Frames() rounds down, so 5 stereo samples make 2 frames and the fifth sample is cut off.
  d->samples.resize(d->Frames() * static_cast<size_t>(channels));  // whole frames only
  data_ = std::move(d);
}

std::unique_ptr<AudioClip> AudioClip::FromFloats(std::string name, int sample_rate, const std::vector<float>& mono) {
  std::vector<int16_t> s(mono.size());
  std::transform(mono.begin(), mono.end(), s.begin(), FromFloat);
  return std::make_unique<AudioClip>(std::move(name), sample_rate, 1, std::move(s));
}

std::unique_ptr<AudioClip> AudioClip::FromWav(std::string name, std::string_view bytes, std::string* error) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
    Fail(error, "not a RIFF/WAVE file");
    return nullptr;
  }
  int format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  const unsigned char* data = nullptr;
  size_t data_size = 0;
  size_t pos = 12;
  // Room for the 8-byte chunk header is checked first, which also keeps the unsigned n - body
  // below from wrapping.
  while (pos + 8 <= n) {
    const unsigned char* chunk = b + pos;
    size_t size = U32(chunk + 4);
    size_t body = pos + 8;
    size_t available = n - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || size > available) {
        Fail(error, "the format chunk is cut short");
        return nullptr;
      }
      format = U16(b + body);
      channels = U16(b + body + 2);
      rate = U32(b + body + 4);
      bits = U16(b + body + 14);
      // The sub-format is read from bytes 24 and 25 of the chunk body, hence the minimum size of
      // 26.
      if (format == 0xFFFE && size >= 26) format = U16(b + body + 24);  // extensible: the sub-format
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = b + body;
      data_size = std::min(size, available);  // a writer that never patched the size: take what is there
    }
    if (size > available) break;
    // An odd chunk is followed by one pad byte: a body at 20 with size 5 puts the next chunk at
    // 26.
    pos = body + size + (size & 1);  // chunks are padded to even sizes
  }
  if (format == 0) {
    Fail(error, "no format chunk");
    return nullptr;
  }
  if (data == nullptr) {
    Fail(error, "no data chunk");
    return nullptr;
  }
  if (channels != 1 && channels != 2) {
    Fail(error, std::to_string(channels) + " channels (1 or 2 are played)");
    return nullptr;
  }
  // Within these limits the rate also fits the int it is cast to at the end.
  if (rate < 1 || rate > 384000) {
    Fail(error, "sample rate " + std::to_string(rate) + " is out of range");
    return nullptr;
  }
  const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  const bool real = format == 3 && bits == 32;
  if (!pcm && !real) {
    Fail(error, "sample format " + std::to_string(format) + " with " + std::to_string(bits) +
                    " bits is not supported (PCM 8/16/24/32 or float 32)");
    return nullptr;
  }
  const size_t width = static_cast<size_t>(bits / 8);
  // Division drops a partial sample at the end: 7 bytes of 16-bit data give 3 samples.
  const size_t count = data_size / width;
  std::vector<int16_t> out(count);
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* s = data + i * width;
    if (real) {
      float f;
      std::memcpy(&f, s, 4);
      out[i] = FromFloat(f);
    } else if (bits == 8) {
      // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and
      // 255 becomes 32512.
      out[i] = static_cast<int16_t>((static_cast<int>(s[0]) - 128) << 8);
    } else {
      // The top two bytes of a little-endian sample of any width.
      out[i] = static_cast<int16_t>(U16(s + width - 2));
    }
  }
  return std::make_unique<AudioClip>(std::move(name), static_cast<int>(rate), channels, std::move(out));
}

std::unique_ptr<AudioClip> AudioClip::FromOgg(std::string name, std::string_view bytes, std::string* error) {
  if (bytes.size() < 4 || bytes.substr(0, 4) != "OggS") {
    Fail(error, "not an Ogg file");
    return nullptr;
  }
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    Fail(error, "too large");
    return nullptr;
  }
  int channels = 0, rate = 0;
  short* decoded = nullptr;
  int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                                        &channels, &rate, &decoded);
  if (frames < 0 || decoded == nullptr) {
    std::free(decoded);
    Fail(error, "not an Ogg Vorbis stream stb_vorbis can decode");
    return nullptr;
  }
  if (channels != 1 && channels != 2) {
    std::free(decoded);
    Fail(error, std::to_string(channels) + " channels (1 or 2 are played)");
    return nullptr;
  }
  if (rate < 1 || rate > 384000) {
    std::free(decoded);
    Fail(error, "sample rate " + std::to_string(rate) + " is out of range");
    return nullptr;
  }
  std::vector<int16_t> samples(decoded, decoded + static_cast<size_t>(frames) * static_cast<size_t>(channels));
  std::free(decoded);
  return std::make_unique<AudioClip>(std::move(name), rate, channels, std::move(samples));
}

}  // namespace platform
