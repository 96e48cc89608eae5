// The store built without its writer thread, as the browser build has it: each change is
// committed inside the call that makes it, and what a lock held back is tried again from the
// frames. Tried here with real locks held by another process, which the browser never sees.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "platform/storage/SettingsStore.h"
#include "tests/platform/storage/OtherProcess.h"
#include "tests/platform/storage/TempDir.h"

using platform::SettingsBatch;
using platform::SettingsStore;
using testutil::OtherProcess;
using testutil::PollUntil;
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
    OtherProcess holder(db, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; "
                      "UPDATE settings SET value = value WHERE key = 'TotalCoins'");
    ASSERT_TRUE(holder.Holding());
    SettingsStore store(db);
    EXPECT_FALSE(store.IsLoaded());
    EXPECT_TRUE(store.BrokenFileKeptAs().empty());
    EXPECT_TRUE(store.AddInt("TotalCoins", 150));
    store.Poll();
    EXPECT_FALSE(store.IsLoaded());
    holder.Release();
    ASSERT_TRUE(PollUntil(store, [&] { return store.IsLoaded() && store.Unwritten() == 0; }));
    EXPECT_EQ(store.GetInt("TotalCoins"), 650);
    EXPECT_EQ(Stored(db, "TotalCoins"), 650);
  }
  // Held during play: the change waits in memory and a later frame writes it.
  SettingsStore store(db);
  OtherProcess holder(db, "BEGIN IMMEDIATE; UPDATE settings SET value = value WHERE key = 'TotalCoins'");
  ASSERT_TRUE(holder.Holding());
  EXPECT_TRUE(store.AddInt("TotalCoins", 10));
  EXPECT_EQ(store.GetInt("TotalCoins"), 660);
  EXPECT_EQ(store.Unwritten(), 1u);
  EXPECT_FALSE(store.Flush(0));
  holder.Release();
  ASSERT_TRUE(PollUntil(store, [&] { return store.Unwritten() == 0; }));
  EXPECT_EQ(Stored(db, "TotalCoins"), 660);
}
