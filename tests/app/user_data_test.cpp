// The stored coin total and first-launch mark across two runs of the process (two opens of the
// same settings file), the debug keys, and the XML object storage.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <filesystem>
#include <memory>
#include <vector>

#include "app/CNonvolatileAccessor.h"
#include "app/CSingleton.h"
#include "app/CUserPersistentData.h"
#include "foundation/CDebugKeys.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/storage/Folders.h"
#include "platform/storage/SettingsStore.h"
#include "tests/platform/storage/TempDir.h"

namespace {

// One run of the game: a world on the settings file, with one user data component.
class GameRun {
 public:
  GameRun(const std::filesystem::path& db, int initial = 0, bool force_reset = false) : store(db) {
    world.AddSystem(store);  // as the game does: the store's reports are taken in between frames
    auto ud = std::make_unique<CUserPersistentData>();
    ud->InitialCoinValue = initial;
    ud->ForceReset = force_reset;
    data = static_cast<CUserPersistentData*>(&world.CreateObject("App").AttachComponent(std::move(ud)));
  }
  platform::SettingsStore store;
  platform::World world;
  CUserPersistentData* data;
};

class UserDataTest : public ::testing::Test {
 protected:
  testutil::TempDir dir;
  // Built from dir, which therefore has to be declared first. Runs within one test share this
  // file, while each test gets a new folder.
  std::filesystem::path db = dir / "settings.db";
};

TEST_F(UserDataTest, TheFirstLaunchGivesTheInitialCoinsAndTheNextRunReadsThem) {
  {
    GameRun first(db, 50);
    EXPECT_TRUE(first.data->GetIsFirstTimeLaunch());
    EXPECT_EQ(first.data->GetTotalCoins(), 50);
    EXPECT_EQ(first.store.GetInt("IsInit"), 1);
    EXPECT_EQ(first.store.GetInt("TotalCoins"), 50);
    first.data->AddCoins(30);  // and quit without Save()
  }
  // The first run ended with its block, so the file is closed and opened anew. The 50 passed here
  // is ignored because the launch mark is already stored: the total is 50 + 30 = 80.
  GameRun second(db, 50);
  EXPECT_FALSE(second.data->GetIsFirstTimeLaunch());
  EXPECT_EQ(second.data->GetTotalCoins(), 80);
}

TEST_F(UserDataTest, SpendingMoreThanTheTotalOrANegativeAmountChangesNothing) {
  GameRun run(db, 9);
  // Spending is all or nothing: with 9 coins, a request for 10 takes none.
  EXPECT_FALSE(run.data->SpendCoins(10));
  EXPECT_EQ(run.data->GetTotalCoins(), 9);
  // Subtracting a negative amount would add coins, so it is refused like an amount that is too
  // large.
  EXPECT_FALSE(run.data->SpendCoins(-5));
  EXPECT_EQ(run.data->GetTotalCoins(), 9);
  // The exact total may be spent, which leaves 0 in the store.
  EXPECT_TRUE(run.data->SpendCoins(9));
  EXPECT_EQ(run.store.GetInt("TotalCoins"), 0);
}

TEST_F(UserDataTest, AResetTakesEffectAtTheNextCreation) {
  {
    GameRun first(db, 20);
    first.data->AddCoins(100);
    first.data->Reset();
    EXPECT_EQ(first.data->GetTotalCoins(), 120);  // memory keeps its total
    // Adding writes the total from memory, 120 + 5 = 125, over whatever the reset left in the
    // store. The launch mark stays 0, and that alone makes the next creation start over, whatever
    // total is stored.
    first.data->AddCoins(5);
    EXPECT_EQ(first.store.GetInt("TotalCoins"), 125);
    EXPECT_EQ(first.store.GetInt("IsInit"), 0);
  }
  GameRun second(db, 20);
  EXPECT_TRUE(second.data->GetIsFirstTimeLaunch());
  EXPECT_EQ(second.data->GetTotalCoins(), 20);
}

TEST_F(UserDataTest, ForceResetStartsEveryRunFromTheInitialCoins) {
  for (int i = 0; i < 2; ++i) {
    GameRun run(db, 15, true);
    EXPECT_TRUE(run.data->GetIsFirstTimeLaunch());
    EXPECT_EQ(run.data->GetTotalCoins(), 15);
    // Leaves 55 in the store, which the second round must ignore in favour of the 15.
    run.data->AddCoins(40);
  }
}

TEST_F(UserDataTest, TotalsSaturateInsteadOfWrapping) {
  GameRun run(db, 2147483000);
  // The sum would be 2147493000, above the largest 32-bit int, so the total stops at that limit
  // instead of turning negative.
  run.data->AddCoins(10000);
  EXPECT_EQ(run.data->GetTotalCoins(), 2147483647);
}

TEST_F(UserDataTest, DebugKeysAddSpendResetAndDeleteEverything) {
  using platform::Input;
  using platform::Key;
  platform::ScopedLogCapture log;
  CDebugKeys::Scoped debug_keys(true);
  GameRun run(db, 7);
  Input::QueueKeyDown(Key::LeftShift);
  Input::QueueKeyDown(Key::C);
  run.world.Step();
  EXPECT_EQ(run.data->GetTotalCoins(), 10007);
  Input::QueueKeyUp(Key::C);
  Input::QueueKeyDown(Key::R);
  run.world.Step();
  EXPECT_EQ(run.data->GetTotalCoins(), 0);
  Input::QueueKeyUp(Key::R);
  Input::QueueKeyUp(Key::LeftShift);
  run.world.Step();

  // R and T held for more than 5 s since creation: a reset.
  run.data->AddCoins(3);
  Input::QueueKeyDown(Key::R);
  Input::QueueKeyDown(Key::T);
  for (int i = 0; i < 301; ++i) run.world.Step();
  EXPECT_EQ(run.store.GetInt("IsInit"), 0);
  EXPECT_TRUE(log.Sink().Contains("Persistent Data Reset with R & T Key press by user"));
  Input::QueueKeyUp(Key::R);
  Input::QueueKeyUp(Key::T);

  Input::QueueKeyDown(Key::LeftGUI);
  Input::QueueKeyDown(Key::LeftShift);
  Input::QueueKeyDown(Key::D);
  run.world.Step();
  EXPECT_FALSE(run.store.HasKey("TotalCoins"));
  EXPECT_TRUE(log.Sink().Contains("-------- All Keys Deleted-------"));
}

TEST_F(UserDataTest, WithoutDebugKeysNoChordTouchesTheCoinsOrTheStore) {
  using platform::Input;
  using platform::Key;
  CDebugKeys::Scoped debug_keys(false);
  GameRun run(db, 7);
  const std::vector<std::vector<Key>> chords = {
      {Key::LeftShift, Key::C}, {Key::LeftShift, Key::R}, {Key::LeftGUI, Key::LeftShift, Key::D}, {Key::R, Key::T}};
  for (const auto& chord : chords) {
    for (Key k : chord) Input::QueueKeyDown(k);
    for (int i = 0; i < 320; ++i) run.world.Step();  // R + T asks to be held for 5 s
    for (Key k : chord) Input::QueueKeyUp(k);
    run.world.Step();
    EXPECT_EQ(run.data->GetTotalCoins(), 7);
    EXPECT_EQ(run.store.GetInt("TotalCoins"), 7);
    EXPECT_EQ(run.store.GetInt("IsInit"), 1);
  }
}

TEST_F(UserDataTest, CoinsOfAGoneOwnerAreBookedStraightIntoTheStore) {
  platform::SettingsStore store(db);
  store.SetInt("TotalCoins", 40);
  // No world and no component exist here, and the store is not passed in: the call works on the
  // open store and adds to what it holds, 40 + 10 = 50. This is the way coins get booked when
  // their owner is already gone.
  CUserPersistentData::BookCoins(10);
  EXPECT_EQ(store.GetInt("TotalCoins"), 50);
}

// Finding the file locked by another program at start-up (a backup tool) is no first launch: the
// player keeps the stored total, coins earned meanwhile are added to it once the lock goes, and
// the file is never moved aside.
TEST_F(UserDataTest, AStoreLockedAtStartKeepsTheTotalAndAddsTheCoinsEarnedMeanwhile) {
  {
    GameRun first(db, 50);
    first.data->AddCoins(450);  // 500 stored
  }
  int up[2], down[2];
  ASSERT_EQ(pipe(up), 0);
  ASSERT_EQ(pipe(down), 0);
  pid_t pid = fork();
  if (pid == 0) {
    sqlite3* h = nullptr;
    sqlite3_open(db.c_str(), &h);
    const char ok = sqlite3_exec(h, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; "
                                    "UPDATE settings SET value = value", nullptr, nullptr, nullptr) == SQLITE_OK ? 'y' : 'n';
    if (write(up[1], &ok, 1) != 1) _exit(1);
    char go = 0;
    if (read(down[0], &go, 1) != 1) _exit(1);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    _exit(0);
  }
  char ok = 0;
  ASSERT_EQ(read(up[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');
  {
    platform::ScopedLogCapture log;
    GameRun run(db, 50);
    EXPECT_FALSE(run.data->GetIsFirstTimeLaunch());
    run.data->AddCoins(150);
    const char go = 'g';
    ASSERT_EQ(write(down[1], &go, 1), 1);
    waitpid(pid, nullptr, 0);
    for (int i = 0; i < 500 && run.data->GetTotalCoins() != 650; ++i) {
      run.world.Step();  // the frames take in the values once they arrive
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(run.data->GetTotalCoins(), 650);
    EXPECT_FALSE(run.data->GetIsFirstTimeLaunch());
    EXPECT_TRUE(run.store.BrokenFileKeptAs().empty());
  }
  GameRun next(db, 50);
  EXPECT_FALSE(next.data->GetIsFirstTimeLaunch());
  EXPECT_EQ(next.data->GetTotalCoins(), 650);
}

// Coins earned are stored as pending at once and moved into the total when they land; a run that
// ends with some still pending has them booked by the next start, and only by a start: a second
// user data on the same store (a scene load) leaves the ones now in flight alone.
TEST_F(UserDataTest, PendingCoinsAreBookedWhenTheyLandOrByTheNextStart) {
  {
    GameRun run(db, 20);
    CUserPersistentData::EarnCoins(150);
    CUserPersistentData::EarnCoins(10);
    EXPECT_EQ(run.store.GetInt("PendingCoins"), 160);
    EXPECT_EQ(run.data->GetTotalCoins(), 20) << "earned is not yet booked";
    CUserPersistentData::BookEarnedCoins(10);
    EXPECT_EQ(run.store.GetInt("PendingCoins"), 150);
    EXPECT_EQ(run.store.GetInt("TotalCoins"), 30);
    EXPECT_EQ(run.data->GetTotalCoins(), 30);
    // A scene load in the same run: the 150 are still on their way and land later.
    auto ud = std::make_unique<CUserPersistentData>();
    auto* again = static_cast<CUserPersistentData*>(&run.world.CreateObject("App2").AttachComponent(std::move(ud)));
    EXPECT_EQ(again->GetTotalCoins(), 30);
    EXPECT_EQ(run.store.GetInt("PendingCoins"), 150);
  }  // the run ends with 150 in flight (a kill would leave the same)
  platform::ScopedLogCapture log;
  GameRun next(db, 20);
  EXPECT_EQ(next.data->GetTotalCoins(), 180);
  EXPECT_EQ(next.store.GetInt("TotalCoins"), 180);
  EXPECT_EQ(next.store.GetInt("PendingCoins"), 0);
  EXPECT_TRUE(log.Sink().Contains("CUserPersistentData: 150 coins earned in the last run were still on their way to the "
                                  "counter; booked now"));
}

struct CSaveRecord {
  // The type's name in the XML: a record's file has it as its root element, and a file with
  // another root is not read.
  static constexpr const char* StaticTypeName() { return "CSaveRecord"; }
  std::string Name = "none";
  int Level = 0;
  template <class V>
  void Visit(V& v) {
    // The visitor gets each field by reference along with its element name, so the same function
    // can serve for writing a record and for filling one. Renaming a string here makes values in
    // existing files unreadable.
    v("Name", Name);
    v("Level", Level);
  }
};

TEST_F(UserDataTest, ASingletonIsLoadedFromItsFileInTheNextRun) {
  platform::Folders folders(dir / "data", dir / "assets");
  // The instance is shared by the whole process, so one left by an earlier test is dropped first.
  CSingleton<CSaveRecord>::Drop();
  // Without a file this gives null and does not fall back to a default object; GetInstance is the
  // call that creates one.
  EXPECT_EQ(CSingleton<CSaveRecord>::GetSavedInstance("record.xml"), nullptr);
  CSaveRecord& fresh = CSingleton<CSaveRecord>::GetInstance();
  EXPECT_EQ(fresh.Name, "none");
  // Values other than the defaults, so that a freshly made record cannot pass for a loaded one.
  fresh.Name = "Ann";
  fresh.Level = 7;
  EXPECT_TRUE(CSingleton<CSaveRecord>::Save("record.xml"));
  EXPECT_TRUE(CNonvolatileAccessor<CSaveRecord>::IsExistRelative("record.xml"));

  CSingleton<CSaveRecord>::Drop();  // the next process
  CSaveRecord* loaded = CSingleton<CSaveRecord>::GetSavedInstance("record.xml");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Name, "Ann");
  EXPECT_EQ(loaded->Level, 7);
  // Dropped again, so that no later test in this process starts with this record.
  CSingleton<CSaveRecord>::Drop();
}

TEST_F(UserDataTest, DamagedOrEscapingObjectFilesReadAsNothing) {
  platform::Folders folders(dir / "data", dir / "assets");
  platform::ScopedLogCapture log;
  // The root matches but the level is not a number. The read gives nothing at all rather than a
  // record with its default level.
  testutil::WriteFile(dir / "data" / "bad.xml", "<CSaveRecord><Level>many</Level></CSaveRecord>");
  testutil::WriteFile(dir / "data" / "other.xml", "<COther/>");
  // Starts as true, so the check below shows that a failed read sets it to false.
  bool loaded = true;
  EXPECT_EQ(CNonvolatileAccessor<CSaveRecord>::Read("bad.xml", loaded), nullptr);
  EXPECT_FALSE(loaded);
  EXPECT_EQ(CNonvolatileAccessor<CSaveRecord>::Read("other.xml", loaded), nullptr);
  EXPECT_EQ(CNonvolatileAccessor<CSaveRecord>::Read("missing.xml", loaded), nullptr);
  CSaveRecord r;
  // The parent step would place the file beside the data folder. Write reports failure, and the
  // next check makes sure that nothing was created there.
  EXPECT_FALSE(CNonvolatileAccessor<CSaveRecord>::Write(r, "../outside.xml"));
  EXPECT_FALSE(std::filesystem::exists(dir / "outside.xml"));
  // The attempt is logged with its full path even when the file does not exist.
  EXPECT_TRUE(log.Sink().Contains("Read Attempt: " + (dir / "data").string() + "/missing.xml"));
  EXPECT_GE(log.Sink().Messages(platform::LogChannel::Diagnostics).size(), 3u);
}

// An XML object file is replaced as a whole: a write that fails half-way (here the file may not
// grow past 64 bytes, as on a full disk) leaves the old file exactly as it was.
TEST_F(UserDataTest, AnObjectFileWhoseWriteFailsKeepsTheOldFile) {
  platform::Folders folders(dir / "data", dir / "assets");
  CSaveRecord record;
  record.Name = "Ann";
  ASSERT_TRUE(CNonvolatileAccessor<CSaveRecord>::Write(record, "record.xml"));
  const std::string before = testutil::ReadFile(dir / "data" / "record.xml");
  pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit tight{};
    getrlimit(RLIMIT_FSIZE, &tight);
    tight.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &tight);
    CSaveRecord longer;
    longer.Name = std::string(4000, 'B');
    _exit(CNonvolatileAccessor<CSaveRecord>::Write(longer, "record.xml") ? 1 : 0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write did not report its failure";
  EXPECT_EQ(testutil::ReadFile(dir / "data" / "record.xml"), before);
  size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir / "data")) ++files;
  EXPECT_EQ(files, 1u) << "a temporary file was left behind";
  bool loaded = false;
  auto read = CNonvolatileAccessor<CSaveRecord>::Read("record.xml", loaded);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Name, "Ann");
}

}  // namespace
