#include "platform/device/Analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/storage/Folders.h"

namespace platform {
namespace {

// The length of a well-formed UTF-8 sequence at `s[i]`, or 0.
size_t Utf8Length(std::string_view s, size_t i) {
  // Without the unsigned cast, bytes from 0x80 up could be negative where char is signed and pass
  // the one-byte test below.
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  size_t n;
  uint32_t cp;
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) {
    n = 2;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    n = 3;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    n = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  // Checked before the loop so a sequence cut off at the end of the text never reads past it.
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  // The bytes C0 80 give n = 2 and cp = 0, below kMin[2] = 0x80, so they are refused; ED A0 80
  // gives 0xD800, a surrogate.
  if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

void AppendString(std::string& out, std::string_view s) {
  out += '"';
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    switch (c) {
      case '"': out += "\\\""; ++i; continue;
      case '\\': out += "\\\\"; ++i; continue;
      case '\b': out += "\\b"; ++i; continue;
      case '\f': out += "\\f"; ++i; continue;
      case '\n': out += "\\n"; ++i; continue;
      case '\r': out += "\\r"; ++i; continue;
      case '\t': out += "\\t"; ++i; continue;
      default: break;
    }
    if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
      ++i;
      continue;
    }
    size_t n = Utf8Length(s, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";  // U+FFFD for a byte that is not UTF-8
      // Skips one byte, not the length the lead byte claimed: for C3 followed by a quote, the
      // quote is still seen next and escaped.
      ++i;
      continue;
    }
    out.append(s.substr(i, n));
    i += n;
  }
  out += '"';
}

void AppendValue(std::string& out, const AnalyticsValue& v) {
  struct {
    std::string& out;
    void operator()(std::nullptr_t) { out += "null"; }
    void operator()(bool b) { out += b ? "true" : "false"; }
    void operator()(int64_t i) { out += std::to_string(i); }
    // JSON has no NaN or infinity, and one such token would make the whole line unparsable.
    void operator()(double d) { out += std::isfinite(d) ? NumberText(d) : "null"; }
    void operator()(const std::string& s) { AppendString(out, s); }
  } visitor{out};
  std::visit(visitor, v);
}

}  // namespace

std::string AnalyticsJsonLine(std::string_view event, const std::vector<AnalyticsArg>& args) {
  std::string out = "{\"event\": ";
  AppendString(out, event);
  for (const AnalyticsArg& a : args) {
    out += ", ";
    AppendString(out, a.name);
    out += ": ";
    AppendValue(out, a.value);
  }
  out += '}';
  return out;
}

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file) : file_(std::move(file)) {
  fd_ = ::open(file_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    reported_ = true;
    Log::DiagError("analytics file '" + file_.string() + "' cannot be opened (" + std::strerror(errno) +
                   "); analytics events are dropped");
    return;
  }
  // A line torn by a full disk or a kill stays as it is (readers skip it); the next line must not
  // be glued to it.
  struct stat st {};
  char last = '\n';
  if (::fstat(fd_, &st) == 0 && st.st_size > 0 && ::pread(fd_, &last, 1, st.st_size - 1) == 1 && last != '\n')
    torn_tail_ = true;
}

JsonLinesAnalytics::JsonLinesAnalytics(const Folders& folders)
    : JsonLinesAnalytics(std::filesystem::path(folders.DataText() + "/" + kFileName)) {}

JsonLinesAnalytics::~JsonLinesAnalytics() {
  if (fd_ >= 0) ::close(fd_);
}

void JsonLinesAnalytics::Event(std::string_view event, const std::vector<AnalyticsArg>& args) {
  if (fd_ < 0) {
    ++dropped_;
    return;
  }
  std::string line = torn_tail_ ? "\n" : "";
  line += AnalyticsJsonLine(event, args);
  line += '\n';
  // One write of the whole line, appended: no other writer's bytes can come between its parts.
  ssize_t n;
  do {
    n = ::write(fd_, line.data(), line.size());
  } while (n < 0 && errno == EINTR);
  const bool ok = n == static_cast<ssize_t>(line.size());
  if (ok) {
    torn_tail_ = false;
    return;
  }
  ++dropped_;
  // Part of it may have gone out: the next line starts on a line of its own.
  if (n > 0) torn_tail_ = true;
  if (!reported_) {
    reported_ = true;
    Log::DiagError("analytics file '" + file_.string() + "' could not be written (" +
                   (n < 0 ? std::string(std::strerror(errno)) : "only part of a line went out") + ")");
  }
}

}  // namespace platform
