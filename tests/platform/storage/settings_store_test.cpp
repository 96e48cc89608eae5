// Stored settings: defaults, durability across processes (including SIGKILL), and what happens
// to a database that cannot be used.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/core/Log.h"
#include "platform/storage/SettingsStore.h"
#include "tests/platform/storage/TempDir.h"

using platform::LogChannel;
using platform::ScopedLogCapture;
using platform::SettingsStore;
using testutil::ReadFile;
using testutil::TempDir;
using testutil::WriteFile;

namespace {

// Everything reported since the capture began or its sink was last cleared.
std::vector<std::string> Diagnostics(ScopedLogCapture& capture) {
  return capture.Sink().Messages(LogChannel::Diagnostics);
}

// Runs `child` in a forked process that ends with _exit (no destructors, no flushing by us).
template <class F>
int RunInChild(F child) {
  pid_t pid = fork();
  if (pid == 0) {
    child();
    // Keeps the child from returning into the test runner and running the remaining tests a second
    // time.
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal has no exit code and gives -1, which cannot be mistaken for
  // success.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A stored value read straight from the file, as another program would see it; -1 when absent.
int OnDisk(const std::filesystem::path& db, const char* key) {
  sqlite3* h = nullptr;
  int value = -1;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT value FROM settings WHERE key = ?", -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(h);
  return value;
}

// Fills the whole buffer or returns false. A pipe may hand over fewer bytes than asked for, so a
// 4-byte int could arrive as 1 and then 3. A result of 0 means that the writing end is closed.
bool ReadAll(int fd, void* buffer, size_t n) {
  auto* p = static_cast<char*>(buffer);
  while (n > 0) {
    ssize_t r = read(fd, p, n);
    if (r <= 0) return false;
    p += r;
    n -= static_cast<size_t>(r);
  }
  return true;
}

}  // namespace

TEST(SettingsStore, NeverWrittenKeysReadTheDefaultAndWritesReadBackAfterReopening) {
  TempDir dir;
  {
    // The inner block closes this store, so the values read afterwards must come from the file.
    SettingsStore store(dir / "settings.db");
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("IsInit"), 0);
    EXPECT_EQ(store.GetInt("IsInit", 5), 5);
    // Reading with a default of 5 must not store the 5.
    EXPECT_FALSE(store.HasKey("IsInit"));
    EXPECT_TRUE(store.SetInt("IsInit", 1));
    EXPECT_TRUE(store.SetInt("TotalCoins", 2147483647));
    EXPECT_TRUE(store.SetInt("TotalCoins", -20));  // the second write replaces the first
  }
  SettingsStore again(dir / "settings.db");
  EXPECT_EQ(again.GetInt("IsInit"), 1);
  EXPECT_EQ(again.GetInt("TotalCoins"), -20);
}

// The keys hold quotes, a comment, a placeholder, nothing at all and non-ASCII text. Each gets its
// position in the array as value, 1 to 6, so a mix-up between keys shows as a wrong number.
TEST(SettingsStore, KeysAreDataNotSql) {
  TempDir dir;
  const std::string tricky[] = {"'; DROP TABLE settings; --", "a\"b", "?1", "", "Ünïcode ключ", "x' OR '1'='1"};
  {
    SettingsStore store(dir / "settings.db");
    int v = 1;
    for (const std::string& key : tricky) EXPECT_TRUE(store.SetInt(key, v++)) << key;
    EXPECT_TRUE(store.SetInt("TotalCoins", 77));
    // Pasted into a DELETE statement, this key would turn the condition into one that is true for
    // every row. Bound as a value it matches only itself.
    EXPECT_TRUE(store.DeleteKey("x' OR '1'='1"));
  }
  SettingsStore again(dir / "settings.db");
  EXPECT_EQ(again.GetInt("'; DROP TABLE settings; --"), 1);
  EXPECT_EQ(again.GetInt("a\"b"), 2);
  EXPECT_EQ(again.GetInt("?1"), 3);
  EXPECT_EQ(again.GetInt(""), 4);
  EXPECT_EQ(again.GetInt("Ünïcode ключ"), 5);
  EXPECT_FALSE(again.HasKey("x' OR '1'='1"));
  EXPECT_EQ(again.GetInt("TotalCoins"), 77);  // deleting the odd key deleted nothing else
}

TEST(SettingsStore, DeleteAllRemovesEveryKeyDurably) {
  TempDir dir;
  {
    SettingsStore store(dir / "settings.db");
    store.SetInt("IsInit", 1);
    store.SetInt("TotalCoins", 40);
    EXPECT_TRUE(store.DeleteAll());
    // Checked once in the open store and again after reopening, so a delete that only reached
    // memory would be noticed.
    EXPECT_EQ(store.GetInt("TotalCoins"), 0);
  }
  SettingsStore again(dir / "settings.db");
  EXPECT_FALSE(again.HasKey("IsInit"));
  EXPECT_FALSE(again.HasKey("TotalCoins"));
}

TEST(SettingsStore, KeysWrittenTogetherReadBackTogether) {
  TempDir dir;
  {
    SettingsStore store(dir / "settings.db");
    EXPECT_TRUE(store.SetInts({{"TotalCoins", 70}, {"OwnedSkin3", 1}, {"TotalCoins", 60}}));  // the last one wins
    EXPECT_TRUE(store.SetInts({}));
  }
  SettingsStore again(dir / "settings.db");
  SettingsStore::Entry read[] = {{"TotalCoins"}, {"OwnedSkin3"}, {"OwnedSkin4"}};
  again.GetInts(read, -1);
  EXPECT_EQ(read[0].value, 60);
  EXPECT_EQ(read[1].value, 1);
  EXPECT_EQ(read[2].value, -1);
}

// A group that cannot be written (the file may not grow: a full disk) leaves the file without any
// of its keys, stays in memory, and reaches the file whole with the next write that works.
TEST(SettingsStoreProcess, AGroupThatFailsIsNeverWrittenInPart) {
  TempDir dir;
  const auto db = dir / "settings.db";
  {
    SettingsStore store(db);
    store.SetInt("TotalCoins", 500);
  }
  int code = RunInChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    ScopedLogCapture capture;
    SettingsStore* store = new SettingsStore(db);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tight = saved;
    tight.rlim_cur = 512;  // not even the log's first page fits
    setrlimit(RLIMIT_FSIZE, &tight);
    if (!store->SetInts({{"TotalCoins", 380}, {"OwnedSkin7", 1}})) _exit(1);
    if (store->Flush(1000)) _exit(7);  // it cannot reach the file
    setrlimit(RLIMIT_FSIZE, &saved);
    if (store->GetInt("TotalCoins") != 380 || store->GetInt("OwnedSkin7") != 1) _exit(2);
    if (OnDisk(db, "TotalCoins") != 500 || OnDisk(db, "OwnedSkin7") != -1) _exit(3);
    auto diag = Diagnostics(capture);
    if (diag.size() != 1 || diag[0].find("(TotalCoins = 380, OwnedSkin7 = 1)") == std::string::npos) _exit(4);
    if (!store->SetInt("SelectedSkin", 7) || !store->Flush()) _exit(5);
    _exit(OnDisk(db, "TotalCoins") == 380 && OnDisk(db, "OwnedSkin7") == 1 ? 0 : 6);
  });
  EXPECT_EQ(code, 0);
  SettingsStore after(db);
  EXPECT_EQ(after.GetInt("TotalCoins"), 380);
  EXPECT_EQ(after.GetInt("OwnedSkin7"), 1);
  EXPECT_EQ(after.GetInt("SelectedSkin"), 7);
}

TEST(SettingsStoreProcess, TheCoinTotalSurvivesAQuitWithoutClosing) {
  TempDir dir;
  const auto db = dir / "settings.db";
  {
    SettingsStore store(db);
    store.SetInt("TotalCoins", 50);
  }
  // The child adds 30 and leaves without running a single destructor.
  int code = RunInChild([&] {
    SettingsStore* store = new SettingsStore(db);
    store->AddInt("TotalCoins", 30);
    if (!store->Flush()) _exit(2);
    _exit(store->GetInt("TotalCoins") == 80 ? 0 : 1);
  });
  ASSERT_EQ(code, 0);
  SettingsStore after(db);
  EXPECT_EQ(after.GetInt("TotalCoins"), 80);
}

TEST(SettingsStoreProcess, AProcessKilledMidLoopLosesNoWriteThatWasFlushed) {
  TempDir dir;
  const auto db = dir / "settings.db";
  // Kill after different numbers of acknowledged writes, each round going on from the last.
  for (int kill_after : {1, 2, 7, 31, 120}) {
    int start;
    {
      SettingsStore store(db);
      start = store.GetInt("TotalCoins");
    }
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      SettingsStore* store = new SettingsStore(db);
      for (int i = start + 1;; ++i) {
        if (!store->SetInt("TotalCoins", i)) _exit(3);
        store->SetInt("Spare" + std::to_string(i % 5), i);  // more pages, more to tear
        // Acknowledged once the writer says it is committed.
        if (!store->Flush()) _exit(5);
        if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
      }
    }
    close(fds[1]);
    int acknowledged = start;
    for (int k = 0; k < kill_after; ++k) ASSERT_TRUE(ReadAll(fds[0], &acknowledged, sizeof acknowledged));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);

    ScopedLogCapture capture;
    SettingsStore store(db);
    EXPECT_GE(store.GetInt("TotalCoins"), acknowledged) << "after " << kill_after << " writes";
    EXPECT_TRUE(store.BrokenFileKeptAs().empty());
    EXPECT_TRUE(Diagnostics(capture).empty());
  }
}

// What damage does to the file, and what must survive it.
struct Damage {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  void (*apply)(const std::filesystem::path& db);
  // When false, the test makes no demand on the old coin total.
  bool coins_survive;
};

// Destroys the root page of the index on the keys and leaves the table's own pages alone, so a
// reader that goes through the table can still find the coins.
void OverwriteKeyIndex(const std::filesystem::path& db) {
  sqlite3* h = nullptr;
  sqlite3_open(db.c_str(), &h);
  sqlite3_stmt* s = nullptr;
  // SQLite itself gives this name to the index it creates for a primary key or unique column of
  // the table "settings".
  sqlite3_prepare_v2(h, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_settings_1'", -1, &s,
                     nullptr);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  int page = sqlite3_column_int(s, 0);
  sqlite3_finalize(s);
  sqlite3_prepare_v2(h, "PRAGMA page_size", -1, &s, nullptr);
  sqlite3_step(s);
  int page_size = sqlite3_column_int(s, 0);
  sqlite3_finalize(s);
  // Closed before the raw write, so that SQLite has no hold on the file while it is changed behind
  // its back.
  sqlite3_close(h);
  std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
  // SQLite counts pages from 1: page 3 with 4096-byte pages starts at byte 8192.
  f.seekp(static_cast<std::streamoff>(page - 1) * page_size);
  f << std::string(static_cast<size_t>(page_size), '\xAB');
}

void ReplaceWithText(const std::filesystem::path& db) { WriteFile(db, "these are not the settings you are looking for"); }

// The header at the front survives, but the pages in the second half that the database still
// refers to are gone.
void CutInHalf(const std::filesystem::path& db) {
  std::string bytes = ReadFile(db);
  WriteFile(db, bytes.substr(0, bytes.size() / 2));
}

class SettingsStoreDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(SettingsStoreDamage, TheBrokenFileIsKeptAsideReportedAndWhatCanBeReadIsCarriedOver) {
  TempDir dir;
  const auto db = dir / "settings.db";
  {
    SettingsStore store(db);
    store.SetInt("TotalCoins", 120);
    store.SetInt("IsInit", 1);
    // Some 20 KB of padded keys spread the table and its index over many pages, so that the damage
    // hits real content.
    for (int i = 0; i < 400; ++i) store.SetInt("Filler" + std::to_string(i) + std::string(40, 'x'), i);
  }
  GetParam().apply(db);
  // Taken after the damage and before the store opens the file, as this is the state that must be
  // found in the copy set aside.
  const std::string broken_bytes = ReadFile(db);

  ScopedLogCapture capture;
  {
    SettingsStore store(db);
    ASSERT_TRUE(store.IsPersistent());
    ASSERT_FALSE(store.BrokenFileKeptAs().empty());
    EXPECT_EQ(ReadFile(store.BrokenFileKeptAs()), broken_bytes) << "the broken file must be kept as it was";
    auto diag = Diagnostics(capture);
    // One message has to name both the original path and the place where the broken file went.
    ASSERT_EQ(diag.size(), 1u);
    EXPECT_NE(diag[0].find(db.string()), std::string::npos) << diag[0];
    EXPECT_NE(diag[0].find(store.BrokenFileKeptAs().string()), std::string::npos) << diag[0];
    if (GetParam().coins_survive) {
      EXPECT_EQ(store.GetInt("TotalCoins"), 120);
    }
    // Where the coins survive this makes 120 + 10 = 130, which is looked for after reopening.
    EXPECT_TRUE(store.SetInt("TotalCoins", store.GetInt("TotalCoins") + 10));
  }
  // The fresh file is healthy and holds what was carried plus the new write.
  capture.Sink().Clear();
  SettingsStore reopened(db);
  EXPECT_TRUE(Diagnostics(capture).empty());
  if (GetParam().coins_survive) {
    EXPECT_EQ(reopened.GetInt("TotalCoins"), 130);
  }
}

// The last argument names each run after its damage instead of a bare number.
INSTANTIATE_TEST_SUITE_P(Kinds, SettingsStoreDamage,
                         ::testing::Values(Damage{"KeyIndexOverwritten", OverwriteKeyIndex, true},
                                           Damage{"NotADatabase", ReplaceWithText, false},
                                           Damage{"CutInHalf", CutInHalf, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsStore, ALeftoverJournalOfABrokenDatabaseIsNotReplayedIntoTheFreshOne) {
  TempDir dir;
  const auto db = dir / "settings.db";
  WriteFile(db, "garbage");
  // SQLite finds a journal by the database's name plus "-journal". Left in place, this one would
  // sit beside the fresh database as if it were its own.
  WriteFile(dir / "settings.db-journal", "a journal that belongs to the garbage");
  ScopedLogCapture capture;
  {
    SettingsStore store(db);
    ASSERT_TRUE(store.IsPersistent());
    // SQLite may discard a journal it cannot use; one that is still there goes aside with the file.
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.db-journal"));
    EXPECT_TRUE(store.SetInt("TotalCoins", 3));
  }
  // Drops the report about the garbage, so the final check sees only what the second opening says.
  capture.Sink().Clear();
  SettingsStore again(db);
  EXPECT_EQ(again.GetInt("TotalCoins"), 3);
  EXPECT_TRUE(capture.Sink().Messages(LogChannel::Diagnostics).empty());
}

TEST(SettingsStore, WithNoUsableFolderValuesLiveInMemoryAndTheFailureIsReported) {
  TempDir dir;
  // A plain file in the folder's place blocks the path whatever rights the test runs with, which a
  // read-only folder would not do for root.
  WriteFile(dir / "plainfile", "x");
  const auto db = dir / "plainfile" / "settings.db";  // a folder that is a file
  ScopedLogCapture capture;
  SettingsStore store(db);
  EXPECT_FALSE(store.IsPersistent());
  auto diag = Diagnostics(capture);
  ASSERT_EQ(diag.size(), 1u);
  EXPECT_NE(diag[0].find(db.string()), std::string::npos);
  EXPECT_NE(diag[0].find("memory only"), std::string::npos);
  // False means that the value was not stored durably; it can still be read back while this store
  // lives.
  EXPECT_FALSE(store.SetInt("TotalCoins", 9));
  EXPECT_EQ(store.GetInt("TotalCoins"), 9);
}
