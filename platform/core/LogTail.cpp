#include "platform/core/LogTail.h"

#include <algorithm>
#include <cstring>

namespace platform {

LogTail::LogTail() : slots_(std::make_unique<Slot[]>(kLines)) {}

void LogTail::Write(LogChannel channel, LogLevel level, std::string_view message) {
  Slot& slot = slots_[written_ % kLines];
  size_t n = 0;
  auto put = [&](std::string_view s) {
    const size_t room = kLineBytes - 1 - n;  // one byte kept for the newline
    const size_t k = std::min(room, s.size());
    std::memcpy(slot.text + n, s.data(), k);
    n += k;
    return k == s.size();
  };
  if (channel == LogChannel::Diagnostics) put("diag ");
  put(LogLevelName(level));
  put(": ");
  if (!put(message)) {
    n = kLineBytes - 4;
    std::memcpy(slot.text + n, "...", 3);
    n += 3;
  }
  slot.text[n++] = '\n';
  slot.size = n;
  ++written_;
}

void LogTail::Dump(Sink write, void* context) const {
  const size_t kept = std::min(written_, kLines);
  for (size_t i = written_ - kept; i < written_; ++i) {
    const Slot& slot = slots_[i % kLines];
    write(context, slot.text, slot.size);
  }
}

}  // namespace platform
