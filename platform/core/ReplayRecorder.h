#pragma once
// Records the run as it is played, always: the clock's step of every frame and every input event
// a frame's snapshot applies, whatever queued it (the window's mouse and touches, the keyboard, a
// script, the autoplay). Entries go into a ring made once at the start, so a steady frame
// allocates nothing; the ring keeps the last `capacity` entries (about half an hour of play at
// the default), which a crash report writes out as its replay. With StreamTo the replay also goes
// to a file as the game plays: each frame's lines go into a buffer at its end, written out every
// kFlushFrames frames (docs/replay-format.md).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Input.h"
#include "platform/core/Replay.h"
#include "platform/core/World.h"

namespace platform {

class ReplayRecorder final : public FrameSystem, public InputListener {
 public:
  static constexpr size_t kDefaultCapacity = size_t{1} << 18;  // 16 bytes each: 4 MiB
  static constexpr uint64_t kFlushFrames = 30;  // --record's file is written out every so many frames

  // Becomes the input listener; `header` is what the run started with.
  explicit ReplayRecorder(ReplayHeader header, size_t capacity = kDefaultCapacity);
  ~ReplayRecorder() override;
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  // The clock to give the world: `inner`'s steps, each recorded as its frame's.
  std::unique_ptr<Clock> Wrap(std::unique_ptr<Clock> inner);

  // Also writes the replay to `path`, the header at once and each frame at its end. Throws
  // std::runtime_error when the file cannot be made.
  void StreamTo(const std::string& path);
  // Writes the end line (the run ended after `frames` frames) and closes the file.
  void FinishStream(uint64_t frames);

  void OnSnapshot(const InputEvent* events, size_t count) override;
  void EndFrame(World& world) override;

  // Writes the header and every entry the ring still holds (from the oldest whole frame) through
  // `write`. Allocates nothing and takes no lock, so a crash handler may call it with a write(2)
  // sink. Returns false when the ring no longer holds the run's first frame.
  using Sink = void (*)(void* context, const char* data, size_t size);
  bool Dump(Sink write, void* context, bool with_end) const;

  const ReplayHeader& Header() const { return header_; }
  uint64_t FramesRecorded() const { return frames_; }
  uint64_t EntriesRecorded() const { return count_; }
  size_t Capacity() const { return capacity_; }

 private:
  class RecordingClock;
  struct Entry {
    uint32_t frame;
    uint8_t kind;  // kStep or 1 + InputEvent::Kind
    uint8_t key;
    uint8_t has_position;
    uint8_t unused;
    union {
      double dt;
      float xy[2];
      int32_t count;
    };
  };
  static constexpr uint8_t kStep = 0;

  void Push(const Entry& e) { ring_[count_++ % capacity_] = e; }
  void OnStep(double dt);
  static size_t Format(const Entry& e, char* out, size_t capacity);
  // Hands the entries not yet written to the file's buffer; `to_disk` also writes that out.
  void FlushStream(bool to_disk);

  ReplayHeader header_;
  std::string header_text_;  // made once: the crash handler writes it as it is
  std::unique_ptr<Entry[]> ring_;
  size_t capacity_;
  uint64_t count_ = 0;      // entries ever pushed
  uint64_t frames_ = 0;     // steps ever recorded
  uint64_t streamed_ = 0;   // entries written to the stream so far
  std::FILE* stream_ = nullptr;
  std::unique_ptr<char[]> stream_buffer_;
};

}  // namespace platform
