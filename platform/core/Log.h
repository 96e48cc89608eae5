#pragma once
// The engine log: information, warning and error lines behind one process-wide switch, and a
// diagnostics channel beside it that nothing silences (the engine's own reports: load failures,
// storage errors, exceptions caught from components, missing back-ends).
#include <fmt/format.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };
enum class LogChannel { System, Diagnostics };

const char* LogLevelName(LogLevel level);

// A destination for log lines. Sinks are owned by the Log and called in the order added.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogChannel channel, LogLevel level, std::string_view message) = 0;
};

// Writes "info: message" (system) or "diag error: message" (diagnostics) lines to a stdio stream.
class StreamLogSink final : public LogSink {
 public:
  explicit StreamLogSink(std::FILE* stream) : stream_(stream) {}
  void Write(LogChannel channel, LogLevel level, std::string_view message) override;

 private:
  std::FILE* stream_;
};

// Appends to a file; fails loudly at construction when the file cannot be opened.
class FileLogSink final : public LogSink {
 public:
  explicit FileLogSink(const std::string& path);
  ~FileLogSink() override;
  FileLogSink(const FileLogSink&) = delete;
  FileLogSink& operator=(const FileLogSink&) = delete;
  void Write(LogChannel channel, LogLevel level, std::string_view message) override;

 private:
  std::FILE* file_ = nullptr;
};

// Keeps every line in memory, so tests compare messages exactly.
class MemoryLogSink final : public LogSink {
 public:
  struct Line {
    LogChannel channel;
    LogLevel level;
    std::string message;
    bool operator==(const Line&) const = default;
  };
  void Write(LogChannel channel, LogLevel level, std::string_view message) override;
  const std::vector<Line>& Lines() const { return lines_; }
  // Only the messages of one channel, in order.
  std::vector<std::string> Messages(LogChannel channel = LogChannel::System) const;
  bool Contains(std::string_view message) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
};

class Log {
 public:
  // The system's messages; dropped while the switch is off.
  static void Info(std::string_view message) { Write(LogChannel::System, LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogChannel::System, LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogChannel::System, LogLevel::Error, message); }

  // The engine's diagnostics; always written.
  static void DiagInfo(std::string_view message) { Write(LogChannel::Diagnostics, LogLevel::Info, message); }
  static void DiagWarning(std::string_view message) { Write(LogChannel::Diagnostics, LogLevel::Warning, message); }
  static void DiagError(std::string_view message) { Write(LogChannel::Diagnostics, LogLevel::Error, message); }

  // The process-wide switch of the system channel (the engine's "log output off").
  static void SetEnabled(bool enabled);
  static bool Enabled();

  static void Write(LogChannel channel, LogLevel level, std::string_view message);

  // Sinks. With none added, lines go to stderr.
  static LogSink& AddSink(std::unique_ptr<LogSink> sink);
  static void RemoveSink(const LogSink& sink);
  static void ClearSinks();
};

// Captures the log for the life of a scope (tests): adds a memory sink, removes it on exit, and
// restores the switch as it was.
class ScopedLogCapture {
 public:
  ScopedLogCapture();
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
  MemoryLogSink& Sink() { return *sink_; }

 private:
  MemoryLogSink* sink_;
  bool was_enabled_;
};

// The shortest text that reads back as the same number ("0.1", "1e+20", "3").
std::string NumberText(float value);
std::string NumberText(double value);

// An object path for a message, cut in the middle when longer than `max_chars` ("Course/Tree/…/
// Leaf"), so a very deep tree gives a line, not kilobytes.
std::string ShortObjectPath(std::string_view path, size_t max_chars = 160);

}  // namespace platform
