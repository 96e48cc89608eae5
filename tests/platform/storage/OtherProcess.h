#pragma once
// Another process on a settings file: it runs `sql` and holds what that took (a lock, a read
// transaction) until Release(); the constructor returns once it holds. And the frames' polling
// of a store, for what another process held back.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/storage/SettingsStore.h"

namespace testutil {

class OtherProcess {
 public:
  OtherProcess(const std::filesystem::path& db, std::string sql) {
    int up[2], down[2];
    if (pipe(up) != 0 || pipe(down) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      close(up[0]);
      close(down[1]);
      sqlite3* h = nullptr;
      if (sqlite3_open(db.c_str(), &h) != SQLITE_OK) _exit(2);
      sqlite3_busy_timeout(h, 5000);
      char* err = nullptr;
      const char ok = sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &err) == SQLITE_OK ? 'y' : 'n';
      if (write(up[1], &ok, 1) != 1) _exit(3);
      char go = 0;
      if (read(down[0], &go, 1) != 1) _exit(4);
      sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(h);
      _exit(0);
    }
    close(up[1]);
    close(down[0]);
    release_ = down[1];
    char ok = 0;
    holding_ = read(up[0], &ok, 1) == 1 && ok == 'y';
    close(up[0]);
  }
  ~OtherProcess() { Release(); }
  OtherProcess(const OtherProcess&) = delete;
  OtherProcess& operator=(const OtherProcess&) = delete;
  bool Holding() const { return holding_; }
  void Release() {
    if (pid_ <= 0) return;
    const char go = 'g';
    [[maybe_unused]] ssize_t n = write(release_, &go, 1);
    close(release_);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool holding_ = false;
};

// Polls the store (as the frames do, every 10 ms) until `done` or about 10 s.
template <class F>
bool PollUntil(platform::SettingsStore& store, F done) {
  for (int i = 0; i < 1000; ++i) {
    store.Poll();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

}  // namespace testutil
