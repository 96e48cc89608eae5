// The stored settings beside other programs: a lock held by another process at start-up or during
// play, a reader holding a transaction, two writers adding coins at once, and the odd table
// layouts a hand-edited or foreign file may have.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/storage/SettingsStore.h"
#include "tests/platform/storage/OtherProcess.h"
#include "tests/platform/storage/TempDir.h"

using platform::LogChannel;
using platform::ScopedLogCapture;
using platform::SettingsBatch;
using platform::SettingsStore;
using testutil::OtherProcess;
using testutil::PollUntil;
using testutil::TempDir;

namespace {

std::vector<std::string> Diagnostics(ScopedLogCapture& capture) {
  return capture.Sink().Messages(LogChannel::Diagnostics);
}

bool AnyContains(const std::vector<std::string>& lines, const std::string& piece) {
  for (const std::string& l : lines)
    if (l.find(piece) != std::string::npos) return true;
  return false;
}

void Sql(const std::filesystem::path& db, const std::string& sql) {
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(h);
}

// Takes the whole file: no other connection may read or write it (what a backup tool does).
constexpr const char* kTakeTheFile =
    "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE settings SET value = value WHERE key = 'TotalCoins'";
// Holds the write lock beside the game's open connection (an inspector editing, a second copy).
constexpr const char* kHoldTheWriteLock = "BEGIN IMMEDIATE; UPDATE settings SET value = value WHERE key = 'TotalCoins'";

}  // namespace

TEST(SettingsStoreLock, ALockHeldAtStartUpIsWaitedOutNotTakenForDamage) {
  TempDir dir;
  const auto db = dir / "settings.db";
  {
    SettingsStore store(db);
    store.SetInt("IsInit", 1);
    store.SetInt("TotalCoins", 500);
  }
  OtherProcess holder(db, kTakeTheFile);
  ASSERT_TRUE(holder.Holding());

  ScopedLogCapture capture;
  SettingsStore store(db);
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_FALSE(store.IsLoaded()) << "the values could not have been read through the lock";
  EXPECT_TRUE(store.BrokenFileKeptAs().empty());
  EXPECT_TRUE(AnyContains(Diagnostics(capture), "is locked by another program")) << Diagnostics(capture)[0];
  EXPECT_FALSE(AnyContains(Diagnostics(capture), "could not be used"));
  // Coins earned while the file is out of reach wait in memory.
  EXPECT_TRUE(store.AddInt("TotalCoins", 150));
  EXPECT_EQ(store.GetInt("TotalCoins"), 150);

  holder.Release();
  ASSERT_TRUE(PollUntil(store, [&] { return store.IsLoaded(); }));
  EXPECT_EQ(store.LoadGeneration(), 1);
  EXPECT_EQ(store.GetInt("TotalCoins"), 650) << "the stored total with this session's coins laid over it";
  EXPECT_EQ(store.GetInt("IsInit"), 1);
  ASSERT_TRUE(store.Flush());
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path(), ec))
    EXPECT_EQ(entry.path().filename().string().find("broken"), std::string::npos) << entry.path();

  SettingsStore again(db);
  EXPECT_EQ(again.GetInt("TotalCoins"), 650);
}

TEST(SettingsStoreLock, ALockTakenDuringPlayHoldsTheWritesBackWithoutHoldingTheGame) {
  TempDir dir;
  const auto db = dir / "settings.db";
  ScopedLogCapture capture;
  SettingsStore store(db);
  store.SetInt("TotalCoins", 40);
  ASSERT_TRUE(store.Flush());

  OtherProcess holder(db, kHoldTheWriteLock);
  ASSERT_TRUE(holder.Holding());
  // A write under the lock returns at once (the holder lets go only after it) and is seen.
  EXPECT_TRUE(store.AddInt("TotalCoins", 10));
  EXPECT_EQ(store.GetInt("TotalCoins"), 50);
  EXPECT_FALSE(store.Flush(300)) << "nothing can reach the file while it is held";
  EXPECT_EQ(store.Unwritten(), 1u);
  holder.Release();
  ASSERT_TRUE(store.Flush());
  EXPECT_TRUE(AnyContains(Diagnostics(capture), "wait in memory and are written when it is released"));
  EXPECT_TRUE(AnyContains(Diagnostics(capture), "is no longer locked"));
  EXPECT_FALSE(AnyContains(Diagnostics(capture), "could not be used"));

  SettingsStore again(db);
  EXPECT_EQ(again.GetInt("TotalCoins"), 50);
}

TEST(SettingsStoreLock, AReaderHoldingATransactionNeverHoldsAWrite) {
  TempDir dir;
  const auto db = dir / "settings.db";
  SettingsStore store(db);
  store.SetInt("TotalCoins", 1);
  ASSERT_TRUE(store.Flush());
  OtherProcess reader(db, "BEGIN; SELECT * FROM settings");
  ASSERT_TRUE(reader.Holding());
  for (int i = 0; i < 50; ++i) store.AddInt("TotalCoins", 1);
  // Committed while the reader still holds its snapshot: in WAL mode readers never block.
  EXPECT_TRUE(store.Flush(2000));
  reader.Release();
  SettingsStore again(db);
  EXPECT_EQ(again.GetInt("TotalCoins"), 51);
}

TEST(SettingsStoreProcess, TwoWritersAddingAtOnceLoseNoCoin) {
  TempDir dir;
  const auto db = dir / "settings.db";
  {
    SettingsStore store(db);
    store.SetInt("TotalCoins", 100);
  }
  // Each process has its own stale idea of the total; the sums are made by the file.
  std::vector<pid_t> children;
  for (int p = 0; p < 2; ++p) {
    pid_t pid = fork();
    if (pid == 0) {
      SettingsStore* store = new SettingsStore(db);
      for (int i = 0; i < 200; ++i) {
        store->AddInt("TotalCoins", 10);
        if (i % 20 == 0) store->Flush();
      }
      _exit(store->Flush(10000) ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  SettingsStore after(db);
  EXPECT_EQ(after.GetInt("TotalCoins"), 100 + 2 * 200 * 10);
}

TEST(SettingsStore, ABatchIsSeenAtOnceAndReachesTheFileWhole) {
  TempDir dir;
  const auto db = dir / "settings.db";
  {
    SettingsStore store(db);
    store.SetInt("TotalCoins", 500);
    EXPECT_TRUE(store.Apply(SettingsBatch().Add("TotalCoins", -300).Set("Skin.Red", 1).Delete("Gone")));
    EXPECT_EQ(store.GetInt("TotalCoins"), 200);
    EXPECT_EQ(store.GetInt("Skin.Red"), 1);
    // Adding saturates in memory exactly as in the file.
    store.Apply(SettingsBatch().Set("Big", 2147483000).Add("Big", 10000).Add("Small", -5));
    EXPECT_EQ(store.GetInt("Big"), 2147483647);
  }
  SettingsStore again(db);
  EXPECT_EQ(again.GetInt("TotalCoins"), 200);
  EXPECT_EQ(again.GetInt("Skin.Red"), 1);
  EXPECT_EQ(again.GetInt("Big"), 2147483647);
  EXPECT_EQ(again.GetInt("Small"), -5);
}

// ---- Files of another layout ----

struct Layout {
  const char* name;
  const char* setup;          // SQL run on a fresh file (empty: a zero-length file)
  int coins;                  // TotalCoins read from it
  const char* said;           // a piece of the one line on the diagnostics log
  bool moved_aside;           // the file was another program's and went aside
  bool said_again;            // the file is used as it is, so every start says so
};

class SettingsLayouts : public ::testing::TestWithParam<Layout> {};

TEST_P(SettingsLayouts, ReadableValuesAreCarriedAndWhatWasDoneIsSaid) {
  TempDir dir;
  const auto db = dir / "settings.db";
  if (std::string(GetParam().setup).empty()) {
    testutil::WriteFile(db, "");
  } else {
    Sql(db, GetParam().setup);
  }
  ScopedLogCapture capture;
  {
    SettingsStore store(db);
    ASSERT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("TotalCoins"), GetParam().coins);
    const auto diag = Diagnostics(capture);
    ASSERT_EQ(diag.size(), 1u);
    EXPECT_NE(diag[0].find(GetParam().said), std::string::npos) << diag[0];
    EXPECT_NE(diag[0].find(db.string()), std::string::npos) << diag[0];
    EXPECT_EQ(!store.BrokenFileKeptAs().empty(), GetParam().moved_aside);
    store.AddInt("TotalCoins", 5);
  }
  // The next open holds the write; a file brought into the game's layout is silent from now on.
  capture.Sink().Clear();
  SettingsStore again(db);
  EXPECT_EQ(again.GetInt("TotalCoins"), GetParam().coins + 5);
  EXPECT_EQ(Diagnostics(capture).size(), GetParam().said_again ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SettingsLayouts,
    ::testing::Values(
        Layout{"OtherColumnNames",
               "CREATE TABLE settings(name TEXT, val TEXT); INSERT INTO settings VALUES('TotalCoins', '250'), "
               "('IsInit', ' 1 ')",
               250, "by column position (name as the key, val as the value)", false, false},
        Layout{"ExtraColumn",
               "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER, note TEXT NOT NULL); "
               "INSERT INTO settings VALUES('TotalCoins', 70, 'hand-made')",
               70, "the old table is kept in the file as settings_old_", false, false},
        Layout{"SwappedColumns",
               "CREATE TABLE settings(value INTEGER, key TEXT PRIMARY KEY); INSERT INTO settings VALUES(90, 'TotalCoins')",
               90, "read and written by name", false, true},
        Layout{"KeyNotUnique",
               "CREATE TABLE settings(key TEXT, value INTEGER); INSERT INTO settings VALUES('TotalCoins', 30), "
               "('TotalCoins', 31)",
               30, "carried by column name", false, false},
        Layout{"ForeignTable", "CREATE TABLE prefs(k TEXT, v INTEGER); INSERT INTO prefs VALUES('TotalCoins', 9)", 0,
               "tables of another program (prefs)", true, false},
        Layout{"SettingsBesideAForeignTable",
               "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER); INSERT INTO settings VALUES('TotalCoins', 12); "
               "CREATE TABLE notes(t TEXT)",
               12, "not the game's (notes); they are left as they are", false, true},
        Layout{"ZeroLengthFile", "", 0, "empty file (0 bytes)", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Going to the background: a phone may kill the app there, so what was changed is on the disk
// before the world hears it is suspended.
TEST(SettingsStore, GoingToTheBackgroundWritesEverythingAtOnce) {
  TempDir dir;
  const auto db = dir / "settings.db";
  platform::World world;
  SettingsStore store(db);
  world.AddSystem(store);
  for (int i = 0; i < 20; ++i) store.AddInt("TotalCoins", 10);
  world.Suspend();
  EXPECT_EQ(store.Unwritten(), 0u);
  // Read by another connection: committed, not just queued.
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(h, "SELECT value FROM settings WHERE key = 'TotalCoins'", -1, &s, nullptr);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(s, 0), 200);
  sqlite3_finalize(s);
  sqlite3_close(h);
  world.RemoveSystem(store);
}
