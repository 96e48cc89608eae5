#include "platform/core/CrashReporter.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/LogTail.h"
#include "platform/core/ReplayRecorder.h"
#include "platform/core/StackTrace.h"
#include "platform/core/Time.h"

#if (defined(__unix__) || defined(__APPLE__)) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define DP_CRASH_POSIX 1
#endif

namespace platform {

namespace {

constexpr size_t kPathMax = 4096;
constexpr size_t kTextMax = 512;
#if DP_CRASH_POSIX
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
#endif

// Everything the handler reads, made at Install.
struct State {
  bool installed = false;
  char crashes[kPathMax] = {};   // ".../crashes"
  char program[128] = {};        // "discpass 0.9.0"
  char scene[kTextMax] = {};
  char level[kTextMax] = {};
  char last_report[kPathMax] = {};
  long utc_offset_sec = 0;       // local time at Install, for the folder's name
  const ReplayRecorder* recorder = nullptr;
  const LogTail* tail = nullptr;
  std::terminate_handler previous_terminate = nullptr;
};

State& S() {
  static State state;
  return state;
}

#if DP_CRASH_POSIX
volatile std::sig_atomic_t g_reporting = 0;  // a report is being (or was) written
#endif

void CopyText(char* out, size_t capacity, std::string_view text) {
  const size_t n = std::min(capacity - 1, text.size());
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

#if DP_CRASH_POSIX

void WriteAll(int fd, const char* p, size_t n) { StackTrace::WriteFully(fd, p, n); }
void WriteStr(int fd, const char* s) { WriteAll(fd, s, std::strlen(s)); }
void FdSink(void* context, const char* data, size_t size) { WriteAll(*static_cast<int*>(context), data, size); }

// A small fixed buffer to build a path or a line in.
struct Buf {
  char text[kPathMax];
  size_t n = 0;
  Buf& Add(const char* s) { return Add(s, std::strlen(s)); }
  Buf& Add(const char* s, size_t k) {
    k = std::min(k, sizeof text - 1 - n);
    std::memcpy(text + n, s, k);
    n += k;
    text[n] = '\0';
    return *this;
  }
  template <class T>
  Buf& Num(T v) {
    auto r = std::to_chars(text + n, text + sizeof text - 1, v);
    if (r.ec == std::errc{}) n = static_cast<size_t>(r.ptr - text);
    text[n] = '\0';
    return *this;
  }
  // Seconds with three decimals, in integer arithmetic (no locale, no floating-point formatting).
  Buf& Millis(double seconds) {
    const long long ms = static_cast<long long>(seconds * 1000.0 + 0.5);
    Num(ms / 1000).Add(".");
    const int frac = static_cast<int>(ms % 1000);
    char d[3] = {static_cast<char>('0' + frac / 100), static_cast<char>('0' + frac / 10 % 10), static_cast<char>('0' + frac % 10)};
    return Add(d, 3);
  }
  Buf& Two(int v) {
    char d[2] = {static_cast<char>('0' + (v / 10) % 10), static_cast<char>('0' + v % 10)};
    return Add(d, 2);
  }
};

// "YYYYMMDD-HHMMSS" of now, local time, from the offset taken at Install (days from the epoch
// to a civil date, as in H. Hinnant's algorithm): localtime itself may lock and allocate.
void Stamp(Buf& out) {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  long long t = static_cast<long long>(ts.tv_sec) + S().utc_offset_sec;
  long long days = t >= 0 ? t / 86400 : (t - 86399) / 86400;
  long long secs = t - days * 86400;
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long doe = days - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  out.Num(year).Two(month).Two(day).Add("-").Two(static_cast<int>(secs / 3600)).Two(static_cast<int>(secs / 60 % 60)).Two(static_cast<int>(secs % 60));
}

int OpenIn(const char* folder, const char* name) {
  Buf path;
  path.Add(folder).Add("/").Add(name);
  return ::open(path.text, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV (invalid memory access)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGFPE: return "SIGFPE (arithmetic fault)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGABRT: return "SIGABRT (aborted)";
    default: return "a fatal signal";
  }
}

// Writes the report folder; `what` is the first line's cause. Safe in a signal handler.
void WriteReport(const char* what, int skip_frames) {
  State& s = S();
  if (!s.installed) return;
  ::mkdir(s.crashes, 0755);
  Buf folder;
  folder.Add(s.crashes).Add("/");
  Stamp(folder);
  const size_t base = folder.n;
  for (int i = 2; ::mkdir(folder.text, 0755) != 0; ++i) {
    if (errno != EEXIST || i > 99) {
      WriteStr(2, "crash report: cannot make a folder under ");
      WriteStr(2, s.crashes);
      WriteStr(2, "\n");
      return;
    }
    folder.n = base;
    folder.Add("-").Num(i);
  }
  CopyText(s.last_report, sizeof s.last_report, std::string_view(folder.text, folder.n));

  const TimeState& t = Time::State();
  if (int fd = OpenIn(folder.text, "report.txt"); fd >= 0) {
    Buf line;
    line.Add(s.program).Add(" crashed: ").Add(what).Add("\n");
    line.Add("frame ").Num(t.frame_count).Add(", game time ").Millis(t.frame_time).Add(" s, real time ")
        .Millis(t.unscaled_time).Add(" s since the start\n");
    if (s.recorder) line.Add("seed ").Num(s.recorder->Header().seed).Add("\n");
    line.Add("scene ").Add(s.scene[0] ? s.scene : "(none loaded)").Add("\n");
    line.Add("level ").Add(s.level[0] ? s.level : "(none started)").Add("\n");
    line.Add("replay.txt  the run so far; play it with --replay replay.txt\n");
    line.Add("log.txt     the last 200 lines of the log\n");
    line.Add("stack.txt   the stack of the thread that crashed\n");
    WriteAll(fd, line.text, line.n);
    ::close(fd);
  }
  if (int fd = OpenIn(folder.text, "replay.txt"); fd >= 0) {
    if (s.recorder) s.recorder->Dump(FdSink, &fd, /*with_end=*/true);
    ::close(fd);
  }
  if (int fd = OpenIn(folder.text, "log.txt"); fd >= 0) {
    if (s.tail) s.tail->Dump(FdSink, &fd);
    ::close(fd);
  }
  if (int fd = OpenIn(folder.text, "stack.txt"); fd >= 0) {
    StackTrace::Write(fd, skip_frames);
    ::close(fd);
  }
  Buf msg;
  msg.Add(s.program).Add(": crashed (").Add(what).Add("); a crash report is in '").Add(folder.text).Add("'\n");
  WriteAll(2, msg.text, msg.n);
}

void OnSignal(int sig) {
  if (g_reporting == 0) {
    g_reporting = 1;
    WriteReport(SignalName(sig), 2);
  }
  // Die of the same signal, as the fault would have made the process die.
  std::signal(sig, SIG_DFL);
  ::raise(sig);
}

void OnTerminate() {
  std::string what = "terminate called";
  if (std::exception_ptr e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      what = std::string("uncaught exception: ") + x.what();
    } catch (...) {
      what = "uncaught exception (not a std::exception)";
    }
  }
  if (g_reporting == 0) {
    g_reporting = 1;
    char text[kTextMax];
    CopyText(text, sizeof text, what);
    WriteReport(text, 2);
  }
  std::signal(SIGABRT, SIG_DFL);
  std::abort();
}

#endif  // DP_CRASH_POSIX

}  // namespace

void CrashReporter::Install(const std::filesystem::path& data_folder, std::string_view program) {
  State& s = S();
  CopyText(s.crashes, sizeof s.crashes, (data_folder / "crashes").string());
  CopyText(s.program, sizeof s.program, program);
  s.scene[0] = s.level[0] = s.last_report[0] = '\0';
#if DP_CRASH_POSIX
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  s.utc_offset_sec = local.tm_gmtoff;
  if (!s.installed) {
    // A stack of its own, so a stack overflow can still be reported.
    static char alt_stack[64 * 1024];
    stack_t ss{};
    ss.ss_sp = alt_stack;
    ss.ss_size = sizeof alt_stack;
    ::sigaltstack(&ss, nullptr);
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sa.sa_flags = SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (int sig : kSignals) ::sigaction(sig, &sa, nullptr);
    s.previous_terminate = std::set_terminate(OnTerminate);
  }
  g_reporting = 0;
#endif
  s.installed = true;
}

void CrashReporter::Uninstall() {
  State& s = S();
  if (!s.installed) return;
#if DP_CRASH_POSIX
  for (int sig : kSignals) std::signal(sig, SIG_DFL);
  std::set_terminate(s.previous_terminate);
#endif
  s.installed = false;
  s.recorder = nullptr;
  s.tail = nullptr;
}

bool CrashReporter::Installed() { return S().installed; }
void CrashReporter::SetReplaySource(const ReplayRecorder* recorder) { S().recorder = recorder; }
void CrashReporter::SetLogTail(const LogTail* tail) { S().tail = tail; }

void CrashReporter::SetContext(Context which, std::string_view text) {
  State& s = S();
  char* out = which == Context::Scene ? s.scene : s.level;
  // Cleared first, so a handler that runs mid-copy reads a short text rather than a mixed one.
  out[0] = '\0';
  CopyText(out, kTextMax, text);
}

void CrashReporter::Fatal(std::string_view what) {
  Log::DiagError(std::string(what));
#if DP_CRASH_POSIX
  if (S().installed && g_reporting == 0) {
    g_reporting = 1;
    char text[kTextMax];
    CopyText(text, sizeof text, what);
    WriteReport(text, 1);
  }
  std::signal(SIGABRT, SIG_DFL);
#endif
  std::abort();
}

std::filesystem::path CrashReporter::LastReport() { return S().last_report; }

std::vector<std::filesystem::path> CrashReporter::TakeUntoldReports(const std::filesystem::path& data_folder) {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  const std::filesystem::path crashes = data_folder / "crashes";
  for (std::filesystem::directory_iterator it(crashes, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_directory(ec) || !std::filesystem::exists(it->path() / "report.txt", ec)) continue;
    if (std::filesystem::exists(it->path() / "told", ec)) continue;
    out.push_back(it->path());
  }
  std::sort(out.begin(), out.end());
  for (const std::filesystem::path& dir : out) {
    const std::filesystem::path stack = dir / "stack.txt";
    std::ifstream in(stack, std::ios::binary);
    if (in) {
      std::stringstream text;
      text << in.rdbuf();
      in.close();
      std::ofstream(stack, std::ios::binary | std::ios::trunc) << StackTrace::Demangle(text.str());
    }
    std::ofstream(dir / "told") << "this report was told of at a later start\n";
  }
  return out;
}

}  // namespace platform
