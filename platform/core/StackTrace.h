#pragma once
// The call stack of the running thread, for crash reports. Write is async-signal-safe: it walks
// the stack with libunwind's local unwinding (documented signal-safe) and writes each frame with
// write(2), so a fatal-signal handler calls it. Names come out mangled; Demangle turns a written
// trace into readable C++ later (the next start does, when it tells of the report).
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class StackTrace {
 public:
  // Writes "#N 0xADDRESS name+0xOFFSET" lines to `fd`, skipping the innermost `skip` frames.
  // Without libunwind in the build it writes one line saying so.
  static void Write(int fd, int skip = 0);
  // Writes all of `data` to `fd` with write(2), again after an interruption; async-signal-safe.
  static void WriteFully(int fd, const char* data, size_t size);
  // Whether this build can walk the stack.
  static bool Available();
  // `text` with every mangled C++ name in it demangled.
  static std::string Demangle(std::string_view text);
};

}  // namespace platform
