#include "platform/core/StackTrace.h"

#include <cxxabi.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

// Never in the browser: WebAssembly has no stack to walk this way.
#if defined(DP_HAVE_LIBUNWIND) && defined(__EMSCRIPTEN__)
#undef DP_HAVE_LIBUNWIND
#endif

#if defined(DP_HAVE_LIBUNWIND)
#define UNW_LOCAL_ONLY
#include <libunwind.h>
#endif

namespace platform {

void StackTrace::WriteFully(int fd, const char* p, size_t n) {
#if defined(__unix__) || defined(__APPLE__)
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    p += w;
    n -= static_cast<size_t>(w);
  }
#else
  (void)fd;
  (void)p;
  (void)n;
#endif
}

bool StackTrace::Available() {
#if defined(DP_HAVE_LIBUNWIND)
  return true;
#else
  return false;
#endif
}

void StackTrace::Write(int fd, int skip) {
#if defined(DP_HAVE_LIBUNWIND) && (defined(__unix__) || defined(__APPLE__))
  unw_context_t context;
  unw_cursor_t cursor;
  if (unw_getcontext(&context) != 0 || unw_init_local(&cursor, &context) != 0) {
    static const char kNone[] = "(the stack could not be walked)\n";
    WriteFully(fd, kNone, sizeof kNone - 1);
    return;
  }
  int index = 0;
  int shown = 0;
  // Frames of this function and the handler first; at most 128 shown.
  while (unw_step(&cursor) > 0 && shown < 128) {
    if (index++ < skip) continue;
    unw_word_t ip = 0;
    unw_get_reg(&cursor, UNW_REG_IP, &ip);
    char line[512];
    char* p = line;
    char* end = line + sizeof line;
    *p++ = '#';
    p = std::to_chars(p, end, shown).ptr;
    std::memcpy(p, " 0x", 3);
    p += 3;
    p = std::to_chars(p, end - 1, static_cast<unsigned long long>(ip), 16).ptr;
    char name[384];
    unw_word_t offset = 0;
    if (unw_get_proc_name(&cursor, name, sizeof name, &offset) == 0) {
      *p++ = ' ';
      const size_t len = strnlen(name, sizeof name);
      const size_t room = static_cast<size_t>(end - p) - 24;
      const size_t k = len < room ? len : room;
      std::memcpy(p, name, k);
      p += k;
      std::memcpy(p, "+0x", 3);
      p += 3;
      p = std::to_chars(p, end - 1, static_cast<unsigned long long>(offset), 16).ptr;
    } else {
      std::memcpy(p, " ??", 3);
      p += 3;
    }
    *p++ = '\n';
    WriteFully(fd, line, static_cast<size_t>(p - line));
    ++shown;
  }
#elif defined(__unix__) || defined(__APPLE__)
  (void)skip;
  static const char kNone[] = "(this build has no stack walker: libunwind was not found when it was built)\n";
  WriteFully(fd, kNone, sizeof kNone - 1);
#else
  (void)fd;
  (void)skip;
#endif
}

std::string StackTrace::Demangle(std::string_view text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    const size_t at = text.find("_Z", i);
    if (at == std::string_view::npos) {
      out.append(text.substr(i));
      break;
    }
    // A mangled name starts a word and runs to a blank or the '+' of an offset.
    const bool starts_word = at == 0 || text[at - 1] == ' ';
    size_t stop = at;
    while (stop < text.size() && text[stop] != ' ' && text[stop] != '+' && text[stop] != '\n') ++stop;
    out.append(text.substr(i, at - i));
    std::string name(text.substr(at, stop - at));
    int status = -1;
    char* demangled = starts_word ? abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status) : nullptr;
    if (status == 0 && demangled) {
      out += demangled;
    } else {
      out += name;
    }
    std::free(demangled);
    i = stop;
  }
  return out;
}

}  // namespace platform
