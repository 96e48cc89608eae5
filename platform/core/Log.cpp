#include "platform/core/Log.h"

#include <charconv>
#include <mutex>
#include <stdexcept>

#include "platform/core/CharConv.h"

namespace platform {
namespace {

// The mutex guards both other fields and is not recursive, so a sink's Write must not call back
// into Log.
struct LogState {
  std::mutex mutex;
  std::vector<std::unique_ptr<LogSink>> sinks;
  bool enabled = true;
};

// Built on first use, so other static initialisers can already log.
LogState& State() {
  static LogState state;
  return state;
}

std::string LinePrefix(LogChannel channel, LogLevel level) {
  std::string prefix = channel == LogChannel::Diagnostics ? "diag " : "";
  prefix += LogLevelName(level);
  prefix += ": ";
  return prefix;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void StreamLogSink::Write(LogChannel channel, LogLevel level, std::string_view message) {
  std::string line = LinePrefix(channel, level);
  line.append(message);
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stream_);
  // Flushed per line, so the last messages survive a crash of the program.
  std::fflush(stream_);
}

FileLogSink::FileLogSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {
  if (file_ == nullptr) throw std::runtime_error("cannot open log file '" + path + "' for writing");
}

FileLogSink::~FileLogSink() {
  if (file_) std::fclose(file_);
}

void FileLogSink::Write(LogChannel channel, LogLevel level, std::string_view message) {
  std::string line = LinePrefix(channel, level);
  line.append(message);
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fflush(file_);
}

void MemoryLogSink::Write(LogChannel channel, LogLevel level, std::string_view message) {
  // Copies the text, since the view may not outlive the call.
  lines_.push_back({channel, level, std::string(message)});
}

std::vector<std::string> MemoryLogSink::Messages(LogChannel channel) const {
  std::vector<std::string> out;
  for (const Line& l : lines_)
    if (l.channel == channel) out.push_back(l.message);
  return out;
}

// Matches a whole message exactly, not a part of one, on either channel.
bool MemoryLogSink::Contains(std::string_view message) const {
  for (const Line& l : lines_)
    if (l.message == message) return true;
  return false;
}

void Log::SetEnabled(bool enabled) {
  std::lock_guard lock(State().mutex);
  State().enabled = enabled;
}

bool Log::Enabled() {
  std::lock_guard lock(State().mutex);
  return State().enabled;
}

void Log::Write(LogChannel channel, LogLevel level, std::string_view message) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (channel == LogChannel::System && !s.enabled) return;
  if (s.sinks.empty()) {
    // A temporary is enough here: StreamLogSink does not close its stream.
    StreamLogSink err(stderr);
    err.Write(channel, level, message);
    return;
  }
  for (auto& sink : s.sinks) sink->Write(channel, level, message);
}

LogSink& Log::AddSink(std::unique_ptr<LogSink> sink) {
  std::lock_guard lock(State().mutex);
  State().sinks.push_back(std::move(sink));
  // The sink lives on the heap, so this reference survives growth of the vector and ends with
  // RemoveSink or ClearSinks.
  return *State().sinks.back();
}

void Log::RemoveSink(const LogSink& sink) {
  std::lock_guard lock(State().mutex);
  auto& sinks = State().sinks;
  for (auto it = sinks.begin(); it != sinks.end(); ++it) {
    if (it->get() == &sink) {
      // Destroys the sink, so the caller's reference is dead from here on.
      sinks.erase(it);
      return;
    }
  }
}

void Log::ClearSinks() {
  std::lock_guard lock(State().mutex);
  State().sinks.clear();
}

// The switch is only remembered, not turned on: if it is off, system lines are not captured.
ScopedLogCapture::ScopedLogCapture() : was_enabled_(Log::Enabled()) {
  auto sink = std::make_unique<MemoryLogSink>();
  sink_ = sink.get();
  Log::AddSink(std::move(sink));
}

ScopedLogCapture::~ScopedLogCapture() {
  Log::RemoveSink(*sink_);
  Log::SetEnabled(was_enabled_);
}

namespace {
template <class T>
std::string Shortest(T value) {
  char buf[64];
  auto result = ToChars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
}
}  // namespace

// Must not widen to double, or 0.1f would print as 0.10000000149011612.
std::string NumberText(float value) { return Shortest(value); }
std::string NumberText(double value) { return Shortest(value); }

std::string ShortObjectPath(std::string_view path, size_t max_chars) {
  if (path.size() <= max_chars || max_chars < 8) return std::string(path);
  const size_t keep = (max_chars - 5) / 2;
  size_t head = keep;
  size_t tail = path.size() - keep;
  // Cut at UTF-8 character starts, so the message stays valid text.
  while (head > 0 && (static_cast<unsigned char>(path[head]) & 0xC0) == 0x80) --head;
  while (tail < path.size() && (static_cast<unsigned char>(path[tail]) & 0xC0) == 0x80) ++tail;
  return std::string(path.substr(0, head)) + " ... " + std::string(path.substr(tail));
}

}  // namespace platform
