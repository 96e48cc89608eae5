#pragma once
// The game as a child process, for the end-to-end tests: a folder of the test process's own, a run
// of the real discpass with its log in a file, and a stored setting read back from settings.db.
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace e2e {

// A folder of this test process's own: runs of other builds on the same machine use the same
// names at the same time.
inline std::filesystem::path OwnTempPath(const std::string& name) {
  return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
}

struct GameProcessRun {
  int exit_code = -1;  // 128 + the signal when a signal ended it
  std::string log;     // stderr
};

// Runs discpass with `args`, stderr into `log_file`, stdout into `out_file` (default: nowhere).
inline GameProcessRun RunDiscpass(const std::vector<std::string>& args, const std::filesystem::path& log_file,
                                  const std::filesystem::path& out_file = "/dev/null") {
  std::vector<std::string> argv_s = {DP_DISCPASS_EXE};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, log_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The game runs without sound or display, whatever the machine has.
  setenv("ALSOFT_DRIVERS", "null", 1);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  pid_t pid = 0;
  GameProcessRun run;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  std::ifstream in(log_file);
  std::stringstream text;
  text << in.rdbuf();
  run.log = text.str();
  return run;
}

// The value stored under `key`, or -1.
inline int StoredSetting(const std::filesystem::path& db_file, const char* key) {
  sqlite3* db = nullptr;
  int value = -1;
  if (sqlite3_open_v2(db_file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?", -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return value;
}

}  // namespace e2e
