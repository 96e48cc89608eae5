#include "platform/core/ReplayRecorder.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/core/Time.h"

namespace platform {

class ReplayRecorder::RecordingClock final : public Clock {
 public:
  RecordingClock(std::unique_ptr<Clock> inner, ReplayRecorder& recorder)
      : inner_(std::move(inner)), recorder_(recorder) {}
  double NextFrameSeconds() override {
    double dt = inner_->NextFrameSeconds();
    // The world takes a step that is not a finite number as its shortest frame; so does the replay.
    if (!std::isfinite(dt) || dt <= 0.0) dt = 1e-6;
    recorder_.OnStep(dt);
    return dt;
  }
  void Pace(int fps) override { inner_->Pace(fps); }
  bool IsFixed() const override { return inner_->IsFixed(); }

 private:
  std::unique_ptr<Clock> inner_;
  ReplayRecorder& recorder_;
};

ReplayRecorder::ReplayRecorder(ReplayHeader header, size_t capacity)
    : header_(std::move(header)),
      header_text_(header_.Text()),
      ring_(std::make_unique<Entry[]>(capacity > 0 ? capacity : 1)),
      capacity_(capacity > 0 ? capacity : 1) {
  Input::SetListener(this);
}

ReplayRecorder::~ReplayRecorder() {
  if (Input::Listener() == this) Input::SetListener(nullptr);
  if (stream_) std::fclose(stream_);
}

std::unique_ptr<Clock> ReplayRecorder::Wrap(std::unique_ptr<Clock> inner) {
  return std::make_unique<RecordingClock>(std::move(inner), *this);
}

void ReplayRecorder::OnStep(double dt) {
  Entry e{};
  e.frame = static_cast<uint32_t>(frames_++);
  e.kind = kStep;
  e.dt = dt;
  Push(e);
}

void ReplayRecorder::OnSnapshot(const InputEvent* events, size_t count) {
  // The frame the world is in: its step was the last one recorded.
  const uint32_t frame = frames_ > 0 ? static_cast<uint32_t>(frames_ - 1) : 0;
  for (size_t i = 0; i < count; ++i) {
    const InputEvent& in = events[i];
    Entry e{};
    e.frame = frame;
    e.kind = static_cast<uint8_t>(1 + static_cast<int>(in.kind));
    e.key = static_cast<uint8_t>(in.key);
    e.has_position = in.has_position ? 1 : 0;
    if (in.kind == InputEvent::Kind::TouchCount) {
      e.count = in.count;
    } else {
      e.xy[0] = in.position.x;
      e.xy[1] = in.position.y;
    }
    Push(e);
  }
}

size_t ReplayRecorder::Format(const Entry& e, char* out, size_t capacity) {
  if (e.kind == kStep) return FormatReplayStep(out, capacity, e.frame, e.dt);
  InputEvent in{};
  in.kind = static_cast<InputEvent::Kind>(e.kind - 1);
  in.key = static_cast<Key>(e.key);
  in.has_position = e.has_position != 0;
  if (in.kind == InputEvent::Kind::TouchCount) {
    in.count = e.count;
  } else {
    in.position = {e.xy[0], e.xy[1]};
  }
  return FormatReplayEvent(out, capacity, e.frame, in);
}

void ReplayRecorder::StreamTo(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("--record '" + path + "': cannot be written (" + std::strerror(errno) + ")");
  // Our own buffer, so writing a frame never allocates.
  constexpr size_t kBuffer = 64 * 1024;
  stream_buffer_ = std::make_unique<char[]>(kBuffer);
  std::setvbuf(f, stream_buffer_.get(), _IOFBF, kBuffer);
  stream_ = f;
  std::fwrite(header_text_.data(), 1, header_text_.size(), stream_);
  streamed_ = count_ > capacity_ ? count_ - capacity_ : 0;
  FlushStream(true);
}

void ReplayRecorder::FlushStream(bool to_disk) {
  if (!stream_) return;
  // Between two calls one frame's entries went in, far fewer than the ring holds.
  if (count_ - streamed_ > capacity_) streamed_ = count_ - capacity_;
  // The frame's lines are gathered and handed to stdio at once: one locked call, not one a line.
  char block[4096];
  size_t used = 0;
  for (; streamed_ < count_; ++streamed_) {
    if (sizeof block - used < kReplayLineMax) {
      std::fwrite(block, 1, used, stream_);
      used = 0;
    }
    used += Format(ring_[streamed_ % capacity_], block + used, sizeof block - used);
  }
  if (used > 0) std::fwrite(block, 1, used, stream_);
  if (to_disk) std::fflush(stream_);
}

// A system call every frame would cost more than the recording itself; a killed recording loses
// at most the last kFlushFrames frames (a crash report has its own replay from the ring).
void ReplayRecorder::EndFrame(World&) { FlushStream(frames_ % kFlushFrames == 0); }

void ReplayRecorder::FinishStream(uint64_t frames) {
  if (!stream_) return;
  FlushStream(false);
  char line[kReplayLineMax];
  const size_t n = FormatReplayEnd(line, sizeof line, frames);
  std::fwrite(line, 1, n, stream_);
  std::fclose(stream_);
  stream_ = nullptr;
}

bool ReplayRecorder::Dump(Sink write, void* context, bool with_end) const {
  write(context, header_text_.data(), header_text_.size());
  uint64_t first = count_ > capacity_ ? count_ - capacity_ : 0;
  const bool whole = first == 0;
  if (!whole) {
    static const char kMissing[] =
        "# The start of this run is missing: the recorder keeps only its last entries, so this replay cannot be played.\n";
    write(context, kMissing, sizeof kMissing - 1);
    // From the first whole frame the ring still holds.
    while (first < count_ && ring_[first % capacity_].kind != kStep) ++first;
  }
  char line[kReplayLineMax];
  for (uint64_t i = first; i < count_; ++i) {
    const size_t n = Format(ring_[i % capacity_], line, sizeof line);
    write(context, line, n);
  }
  if (with_end) {
    const size_t n = FormatReplayEnd(line, sizeof line, frames_);
    write(context, line, n);
  }
  return whole;
}

}  // namespace platform
