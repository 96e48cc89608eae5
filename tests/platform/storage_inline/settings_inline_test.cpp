// The store built without its writer thread, as the browser build has it: each change is
// committed inside the call that makes it, and what a lock held back is tried again from the
// frames. Tried here with real locks held by another process, which the browser never sees.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/storage/SettingsStore.h"
#include "tests/platform/storage/TempDir.h"

using platform::SettingsBatch;
using platform::SettingsStore;
using testutil::TempDir;

namespace {

// What another connection reads from the file right now (-1: no such key).
int Stored(const std::filesystem::path& db, const std::string& key) {
  sqlite3* h = nullptr;
  int value = -1;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(h, 2000);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT value FROM settings WHERE key = ?", -1, &stmt, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int(stmt, 0);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(h);
  return value;
}

// A child process that runs `sql` on the file and holds what it took until Release().
class Holder {
 public:
  Holder(const std::filesystem::path& db, const char* sql) {
    int up[2], down[2];
    if (pipe(up) != 0 || pipe(down) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      close(up[0]);
      close(down[1]);
      sqlite3* h = nullptr;
      if (sqlite3_open(db.c_str(), &h) != SQLITE_OK) _exit(2);
      sqlite3_busy_timeout(h, 5000);
      const char ok = sqlite3_exec(h, sql, nullptr, nullptr, nullptr) == SQLITE_OK ? 'y' : 'n';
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
  ~Holder() { Release(); }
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

// Frames, as the world runs them: a poll every 10 ms until `done` or about 10 s.
template <class F>
bool FramesUntil(SettingsStore& store, F done) {
  for (int i = 0; i < 1000; ++i) {
    store.Poll();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

}  // namespace

TEST(SettingsStoreInline, AChangeIsInTheFileWhenTheCallReturns) {
  TempDir dir;
  const auto db = dir / "settings.db";
  SettingsStore store(db);
  ASSERT_TRUE(store.IsPersistent());
  EXPECT_TRUE(store.SetInt("TotalCoins", 100));
  EXPECT_EQ(Stored(db, "TotalCoins"), 100);
  EXPECT_TRUE(store.Apply(SettingsBatch().Add("TotalCoins", -40).Set("OwnedSkin3", 1)));
  EXPECT_EQ(Stored(db, "TotalCoins"), 60);
  EXPECT_EQ(Stored(db, "OwnedSkin3"), 1);
  EXPECT_EQ(store.Unwritten(), 0u);
  EXPECT_TRUE(store.Flush());
}

TEST(SettingsStoreInline, WhatALockHeldBackIsWrittenByTheFramesOnceItGoes) {
  TempDir dir;
  const auto db = dir / "settings.db";
  {
    SettingsStore store(db);
    store.SetInt("TotalCoins", 500);
  }
  // Held at start-up: the stored values come in later, with this session's coins laid over them.
  {
    Holder holder(db, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; "
                      "UPDATE settings SET value = value WHERE key = 'TotalCoins'");
    ASSERT_TRUE(holder.Holding());
    SettingsStore store(db);
    EXPECT_FALSE(store.IsLoaded());
    EXPECT_TRUE(store.BrokenFileKeptAs().empty());
    EXPECT_TRUE(store.AddInt("TotalCoins", 150));
    store.Poll();
    EXPECT_FALSE(store.IsLoaded());
    holder.Release();
    ASSERT_TRUE(FramesUntil(store, [&] { return store.IsLoaded() && store.Unwritten() == 0; }));
    EXPECT_EQ(store.GetInt("TotalCoins"), 650);
    EXPECT_EQ(Stored(db, "TotalCoins"), 650);
  }
  // Held during play: the change waits in memory and a later frame writes it.
  SettingsStore store(db);
  Holder holder(db, "BEGIN IMMEDIATE; UPDATE settings SET value = value WHERE key = 'TotalCoins'");
  ASSERT_TRUE(holder.Holding());
  EXPECT_TRUE(store.AddInt("TotalCoins", 10));
  EXPECT_EQ(store.GetInt("TotalCoins"), 660);
  EXPECT_EQ(store.Unwritten(), 1u);
  EXPECT_FALSE(store.Flush(0));
  holder.Release();
  ASSERT_TRUE(FramesUntil(store, [&] { return store.Unwritten() == 0; }));
  EXPECT_EQ(Stored(db, "TotalCoins"), 660);
}
