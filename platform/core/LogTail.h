#pragma once
// A log sink that keeps the last lines of the log in memory made once, for a crash report: a line
// written costs a copy into its slot and never an allocation, and Dump writes the lines out with
// nothing but the sink it is given, so a crash handler can call it.
#include <cstddef>
#include <memory>

#include "platform/core/Log.h"

namespace platform {

class LogTail final : public LogSink {
 public:
  static constexpr size_t kLines = 200;
  static constexpr size_t kLineBytes = 400;  // longer lines are cut, marked "..."

  LogTail();
  void Write(LogChannel channel, LogLevel level, std::string_view message) override;

  using Sink = void (*)(void* context, const char* data, size_t size);
  // The kept lines, oldest first, each ended by '\n'.
  void Dump(Sink write, void* context) const;
  size_t LinesWritten() const { return written_; }

 private:
  struct Slot {
    size_t size = 0;
    char text[kLineBytes];
  };
  std::unique_ptr<Slot[]> slots_;
  size_t written_ = 0;
};

}  // namespace platform
