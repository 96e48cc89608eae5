#pragma once
// Stored settings: integer values by text key, kept in an SQLite file (settings.db in the data
// folder; its layout is documented in docs/settings-db.md).
//
// Reads come from memory; changes go to memory at once and to the file on a writer thread, so no
// frame ever waits on the disk or on a lock another program holds. The writer commits each change
// (or batch of changes, SettingsBatch) as one transaction; Flush() waits until everything made so
// far is committed. (The browser build has no threads: there the change is committed inside the
// call that makes it, on files that live in memory.) Coins are added in the file (`value = value + n`), never overwritten with a sum
// computed in memory.
//
// A lock held by another program is never taken for damage: the store waits, says so, keeps the
// changes in memory and writes them once the lock is gone (a lock already held at start-up keeps
// the stored values out until then: IsLoaded() is false and LoadGeneration() grows when they
// arrive). Only a file SQLite itself calls damaged, a read-only file or another program's database
// is moved aside (kept beside the new one), the values that can still be read are carried into a
// fresh file, and the diagnostics log names both files. Should no file work at all, the values live
// in memory for the session and the log says that they will not be kept.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/World.h"
#include "platform/storage/SettingsBatch.h"
#include "platform/storage/SettingsFile.h"

namespace platform {

class SettingsStore final : public FrameSystem {
 public:
  // How long a start waits for another program's lock before it goes on without the file's values.
  static constexpr int kOpenWaitMs = 1000;
  // How long the end of the store waits for a lock to write what is still unwritten.
  static constexpr int kCloseWaitMs = 3000;
  // How long going to the background waits for the writes (a phone gives a few seconds).
  static constexpr int kBackgroundWaitMs = 1000;

  // Opens (or creates) the store at `file`. Never fails: see the fall-backs above.
  explicit SettingsStore(std::filesystem::path file);
  // A store that keeps nothing beyond its own life (tests, a build without a data folder).
  static std::unique_ptr<SettingsStore> InMemory();
  ~SettingsStore() override;
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The last constructed and still alive, or nullptr.
  static SettingsStore* Current();

  int GetInt(std::string_view key, int default_value = 0) const;
  bool HasKey(std::string_view key) const;
  // Each change is seen by the reads at once and committed by the writer soon after. False only
  // when the values can no longer be kept (no usable file; reported).
  bool SetInt(std::string_view key, int value);
  // `value = value + delta` in the file (a key never written counts as 0), saturating.
  bool AddInt(std::string_view key, int delta);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();
  // Every change of the batch in one transaction: all of them reach the file, or none.
  bool Apply(const SettingsBatch& batch);

  // A key and its value, for setting or reading several keys as one.
  struct Entry {
    std::string_view key;
    int value = 0;
  };
  // Sets every entry in one transaction (a batch of sets).
  bool SetInts(std::span<const Entry> entries);
  bool SetInts(std::initializer_list<Entry> entries) {
    return SetInts(std::span<const Entry>(entries.begin(), entries.size()));
  }
  // Fills in each entry's value as one consistent reading (`default_value` for keys never written).
  void GetInts(std::span<Entry> entries, int default_value = 0) const;
  // Every key the store holds with its value, in key order (a replay starts from them).
  std::vector<std::pair<std::string, int>> AllEntries() const;

  // Waits at most `timeout_ms` until every change made so far is committed; true when it is (or
  // when nothing is to be kept). Takes in the writer's reports, as Poll() does.
  bool Flush(int timeout_ms = kCloseWaitMs);
  // Changes made but not yet known to be committed.
  size_t Unwritten() const;
  // Takes in what the writer reports (its messages; the stored values once a start-up lock is
  // gone). Main thread, between frames: the world calls it at the end of every frame.
  void Poll();

  void EndFrame(World&) override { Poll(); }
  // The app is going to the background (it may be killed there): everything to the disk now.
  void Suspended(World&) override;

  const std::filesystem::path& File() const { return file_; }
  // False when the values live in memory only (InMemory(), or no usable file).
  bool IsPersistent() const;
  // False while a lock held since start-up keeps the stored values out (reads then show only the
  // changes of this session).
  bool IsLoaded() const { return loaded_; }
  // Grows each time the stored values are taken in after the start; users of a value read it again.
  int LoadGeneration() const { return generation_; }
  // Where a file that could not be used was moved at open; empty when none was.
  const std::filesystem::path& BrokenFileKeptAs() const { return kept_as_; }
  // Different for every store made in this process (an address may be reused; this is not).
  uint64_t Serial() const { return serial_; }

 private:
  enum class Mode { Memory, Lost, File };
  struct InMemoryTag {};
  struct Writer;
  explicit SettingsStore(InMemoryTag);
  void Open();
  void MoveAsideAndStartFresh(const SettingsFile::Outcome& why, std::unique_ptr<SettingsFile>& file);
  void ApplyToView(const SettingsOp& op);
  bool Queue(std::vector<SettingsOp> ops);
  void Register();

  std::filesystem::path file_;
  std::filesystem::path kept_as_;
  Mode mode_ = Mode::Memory;
  // The values as the game sees them: what the file holds plus the changes still on their way.
  SettingsValues values_;
  bool loaded_ = true;
  int generation_ = 0;
  // While the stored values are kept out, every change since the start, to lay over them.
  std::vector<SettingsOp> since_start_;
  uint64_t issued_ = 0;  // sequence number of the last change handed to the writer
  std::unique_ptr<Writer> writer_;
  SettingsStore* previous_ = nullptr;
  uint64_t serial_ = 0;
};

}  // namespace platform
