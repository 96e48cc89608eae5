#pragma once
// Crash reports. On a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT), an uncaught
// exception or a failed engine check (DP_CHECK), the game writes a folder
// DATA/crashes/YYYYMMDD-HHMMSS/ (local time) holding:
//   report.txt   what happened, the frame and game time, the seed, the scene and the level
//   replay.txt   the replay of the run so far, from the recorder's ring (docs/replay-format.md)
//   log.txt      the last 200 log lines
//   stack.txt    the stack of the thread that crashed
// then says where on stderr and ends the process as the fault would have. Everything the signal
// handler needs is made when the reporter is installed (paths formatted, an alternate stack for a
// stack overflow); the handler itself only reads memory and calls write(2)-level functions, so it
// works whatever state the crash left the heap in.
//
// The next start lists the reports no start has told of yet (TakeUntoldReports).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class LogTail;
class ReplayRecorder;

class CrashReporter {
 public:
  // Reports go under `data_folder`/crashes. `program` names the game in them ("discpass 0.9.0").
  static void Install(const std::filesystem::path& data_folder, std::string_view program);
  static void Uninstall();
  static bool Installed();

  // What a report carries; each stays the caller's and must outlive the reporter (or be unset).
  static void SetReplaySource(const ReplayRecorder* recorder);
  static void SetLogTail(const LogTail* tail);

  // Context lines for report.txt, kept in memory made at start (longer texts are cut).
  enum class Context { Scene, Level };
  static void SetContext(Context which, std::string_view text);

  // A fatal fault found by code: writes a report ("what") and aborts. Without an installed
  // reporter it only logs and aborts.
  [[noreturn]] static void Fatal(std::string_view what);

  // The folder of the last report this process wrote (tests), or empty.
  static std::filesystem::path LastReport();

  // Report folders under `data_folder`/crashes that no start has told of; marks them told and
  // makes their stack.txt readable (C++ names demangled).
  static std::vector<std::filesystem::path> TakeUntoldReports(const std::filesystem::path& data_folder);
};

// A check the engine relies on: when it fails, the run cannot go on safely, so a crash report is
// written and the process ends.
#define DP_CHECK(condition, what)                                                                   \
  do {                                                                                              \
    if (!(condition)) ::platform::CrashReporter::Fatal(std::string_view("check failed: " #condition \
                                                                        " (" what ")"));            \
  } while (false)

}  // namespace platform
