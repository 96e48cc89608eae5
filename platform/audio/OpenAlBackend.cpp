// OpenAL Soft: one AL buffer per clip (made on its first play, kept while the back-end lives) and
// a fixed pool of AL sources, one per voice. When every source is busy, the oldest voice that does
// not loop gives its source up.
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

// An upper limit: the constructor keeps however many sources the device grants before it refuses
// one.
constexpr int kMaxSources = 32;

class OpenAlBackend final : public AudioBackend {
 public:
  // Takes over the device and the context. The context must already be current, because the al
  // calls here act on the current context.
  OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
    for (int i = 0; i < kMaxSources; ++i) {
      ALuint s = 0;
      alGenSources(1, &s);
      // A refusal ends the loop but is no failure: the pool is just smaller. With an empty pool,
      // Play returns 0.
      if (alGetError() != AL_NO_ERROR) break;
      free_.push_back(s);
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  }
  // Order matters: AL will not delete a buffer that is still attached to a source, so sources are
  // stopped, detached and deleted before buffers. The context is made non-current before it is
  // destroyed, and the device closes last.
  ~OpenAlBackend() override {
    for (auto& [id, v] : voices_) {
      alSourceStop(v.source);
      alSourcei(v.source, AL_BUFFER, 0);
      free_.push_back(v.source);
    }
    for (ALuint s : free_) alDeleteSources(1, &s);
    for (auto& [key, b] : buffers_) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  const char* Name() const override { return "openal"; }

  VoiceId Play(const std::shared_ptr<const ClipData>& clip, const VoiceSettings& settings) override {
    // 0 means that nothing was started; real ids begin at 1, so the two cannot be confused.
    if (!clip || clip->samples.empty()) return 0;
    ALuint buffer = BufferFor(clip);
    if (buffer == 0) return 0;
    ALuint source = TakeSource();
    if (source == 0) return 0;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    // Set before alSourcePlay, so that the first samples are already heard with this voice's gain,
    // pitch and position rather than those of the source's previous user.
    Apply(source, Sanitized(settings));
    alSourcePlay(source);
    // On failure the source returns to the pool at once. No voice refers to it yet, so nothing
    // else would give it back.
    if (alGetError() != AL_NO_ERROR) {
      alSourcei(source, AL_BUFFER, 0);
      free_.push_back(source);
      return 0;
    }
    VoiceId id = next_++;
    voices_[id] = {source, settings.loop, order_++};
    return id;
  }

  void Stop(VoiceId voice) override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Release(it->second.source);
    voices_.erase(it);
  }

  // Asks AL for the state, so a voice that has run out reports false even before Advance removes
  // its entry. Unknown ids also give false.
  bool IsPlaying(VoiceId voice) const override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    ALint state = 0;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
  }

  void Change(VoiceId voice, const VoiceSettings& settings) override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // The stored flag must follow the change, because TakeSource reads it to decide which voices
    // may be cut off.
    it->second.loop = settings.loop;
    Apply(it->second.source, Sanitized(settings));
  }

  void SetListener(glm::vec3 p, glm::vec3 forward, glm::vec3 up) override {
    // OpenAL looks down -z with x right; the engine looks down +z, so flip z of everything.
    alListener3f(AL_POSITION, p.x, p.y, -p.z);
    ALfloat orientation[6] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
    alListenerfv(AL_ORIENTATION, orientation);
  }

  void Advance(float) override {
    // Voices that have ended hand their sources back.
    for (auto it = voices_.begin(); it != voices_.end();) {
      ALint state = 0;
      alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
      // erase returns the next iterator, so removing entries during the walk is valid.
      if (state == AL_STOPPED) {
        Release(it->second.source);
        it = voices_.erase(it);
      } else {
        ++it;
      }
    }
    // Drops any error left pending, so that a later check, such as the one in Play, is not blamed
    // for it.
    alGetError();
  }

  void SetPaused(bool paused) override {
    if (paused) {
      for (auto& [id, v] : voices_) {
        ALint state = 0;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) {
          alSourcePause(v.source);
          paused_.push_back(v.source);
        }
      }
    } else {
      // Only what the pause held: a voice stopped meanwhile stays stopped.
      for (ALuint s : paused_) {
        ALint state = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        if (state == AL_PAUSED) alSourcePlay(s);
      }
      paused_.clear();
    }
    alGetError();
  }

 private:
  struct Voice {
    ALuint source;
    bool loop;
    uint64_t order;
  };
  struct Buffer {
    ALuint buffer;
    std::shared_ptr<const ClipData> clip;  // keeps the key alive
  };

  ALuint BufferFor(const std::shared_ptr<const ClipData>& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) return it->second.buffer;
    ALuint b = 0;
    // AL holds an error until it is read; clearing it here makes the check below speak for this
    // upload alone.
    alGetError();
    alGenBuffers(1, &b);
    // The size is in bytes: 88200 stored samples make 176400.
    alBufferData(b, clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip->samples.data(),
                 static_cast<ALsizei>(clip->samples.size() * sizeof(int16_t)), clip->sample_rate);
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &b);
      Log::DiagError("OpenAL refused the samples of clip '" + clip->name + "'");
      return 0;
    }
    // Holding the clip also stops a new clip from being allocated at the same address and finding
    // this buffer.
    buffers_[clip.get()] = {b, clip};
    return b;
  }

  // Reclaims ended voices first and cuts one off only if that frees nothing. With voices of order
  // 3 (looping), 5 and 9, the one with 5 goes. Its id then simply stops being found. Returns 0
  // when every voice loops.
  ALuint TakeSource() {
    if (free_.empty()) Advance(0.0f);
    if (free_.empty()) {
      auto oldest = voices_.end();
      for (auto it = voices_.begin(); it != voices_.end(); ++it)
        if (!it->second.loop && (oldest == voices_.end() || it->second.order < oldest->second.order)) oldest = it;
      if (oldest == voices_.end()) return 0;
      Release(oldest->second.source);
      voices_.erase(oldest);
    }
    ALuint s = free_.back();
    free_.pop_back();
    return s;
  }

  // Stops first, since AL rejects a buffer change on a playing source. The entry in voices_ is
  // left to the caller, which must erase it or the source would have two users.
  void Release(ALuint source) {
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    free_.push_back(source);
  }

  // Both branches set the relative flag and the position, because a pooled source still carries
  // its last user's values. A non-spatial voice sits exactly on the listener, so distance does not
  // weaken it; a spatial one gets the same z flip as SetListener.
  static void Apply(ALuint s, const VoiceSettings& v) {
    alSourcef(s, AL_GAIN, v.volume);
    alSourcef(s, AL_PITCH, v.pitch);
    alSourcei(s, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
    if (v.spatial) {
      alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
      alSource3f(s, AL_POSITION, v.position.x, v.position.y, -v.position.z);
    } else {
      alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
  }

  ALCdevice* device_;
  ALCcontext* context_;
  std::vector<ALuint> free_;
  std::vector<ALuint> paused_;
  std::unordered_map<VoiceId, Voice> voices_;
  std::unordered_map<const ClipData*, Buffer> buffers_;
  VoiceId next_ = 1;
  uint64_t order_ = 0;
};

}  // namespace

// On failure returns null, undoes what was opened, and fills in the error text if the caller
// passed a string. On success the back-end owns both handles.
std::unique_ptr<AudioBackend> CreateOpenAlBackend(std::string* error) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (device == nullptr) {
    if (error) *error = "no OpenAL device could be opened";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    if (error) *error = "the OpenAL device gave no context";
    return nullptr;
  }
  return std::make_unique<OpenAlBackend>(device, context);
}

}  // namespace platform
