#pragma once
// The analytics sink: each event is the name of the analytics operation and its arguments by
// name, in the order given. The file sink appends one JSON object per line to analytics.jsonl in
// the data folder (docs/analytics-jsonl.md):
//   {"event": "LevelComplete", "level": 7, "score": 120}
// The recorder keeps events in memory for tests.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace platform {

class Folders;

using AnalyticsValue = std::variant<std::nullptr_t, bool, int64_t, double, std::string>;

struct AnalyticsArg {
  std::string name;
  AnalyticsValue value;

  AnalyticsArg(std::string n, AnalyticsValue v) : name(std::move(n)), value(std::move(v)) {}
  template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
  AnalyticsArg(std::string n, I v) : name(std::move(n)), value(static_cast<int64_t>(v)) {}
  AnalyticsArg(std::string n, float v) : name(std::move(n)), value(static_cast<double>(v)) {}
  AnalyticsArg(std::string n, double v) : name(std::move(n)), value(v) {}
  AnalyticsArg(std::string n, bool v) : name(std::move(n)), value(v) {}
  AnalyticsArg(std::string n, std::nullptr_t) : name(std::move(n)), value(nullptr) {}
  AnalyticsArg(std::string n, const char* v) : name(std::move(n)), value(std::string(v ? v : "")) {}
  bool operator==(const AnalyticsArg&) const = default;
};

struct AnalyticsEvent {
  std::string event;
  std::vector<AnalyticsArg> args;
  bool operator==(const AnalyticsEvent&) const = default;
};

// One event as its JSON line, without the line end. Strings are escaped (quotes, backslashes,
// control characters; bytes that are not UTF-8 become U+FFFD); numbers that JSON cannot hold
// (NaN, infinities) are written as null.
std::string AnalyticsJsonLine(std::string_view event, const std::vector<AnalyticsArg>& args);

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  virtual void Event(std::string_view event, const std::vector<AnalyticsArg>& args) = 0;
};

class RecordingAnalytics final : public AnalyticsSink {
 public:
  void Event(std::string_view event, const std::vector<AnalyticsArg>& args) override {
    events_.push_back({std::string(event), args});
  }
  const std::vector<AnalyticsEvent>& Events() const { return events_; }
  void Clear() { events_.clear(); }

 private:
  std::vector<AnalyticsEvent> events_;
};

class JsonLinesAnalytics final : public AnalyticsSink {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  // Appends to `file`, created when missing. A file that cannot be opened is reported once and
  // events are then dropped (counted).
  explicit JsonLinesAnalytics(std::filesystem::path file);
  // analytics.jsonl in the data folder.
  explicit JsonLinesAnalytics(const Folders& folders);
  ~JsonLinesAnalytics() override;
  JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
  JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

  // Written with one call before it returns (appended, so a second writer cannot tear it).
  void Event(std::string_view event, const std::vector<AnalyticsArg>& args) override;
  const std::filesystem::path& File() const { return file_; }
  size_t Dropped() const { return dropped_; }

 private:
  std::filesystem::path file_;
  int fd_ = -1;
  size_t dropped_ = 0;
  bool reported_ = false;
  bool torn_tail_ = false;  // the file does not end in a newline
};

}  // namespace platform
