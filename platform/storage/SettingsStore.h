#pragma once
// Stored settings: integer values by text key, kept in an SQLite file (settings.db in the data
// folder; its layout is documented in docs/settings-db.md). Every set is committed before the call
// returns, so a process killed right after a set keeps it; several keys set together commit as
// one. A key never written reads as the default (0).
//
// A database that cannot be read is never overwritten: it is renamed aside (kept beside the new
// one), the values that can still be read from it are carried into a fresh file, and the
// diagnostics log says so, naming both files. Should no file work at all, the store keeps its
// values in memory for the session and says that they will not be kept.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SettingsStore {
 public:
  // Opens (or creates) the store at `file`. Never fails: see the fall-backs above.
  explicit SettingsStore(std::filesystem::path file);
  // A store that keeps nothing beyond its own life (tests, a build without a data folder).
  static std::unique_ptr<SettingsStore> InMemory();
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The last constructed and still alive, or nullptr.
  static SettingsStore* Current();

  int GetInt(std::string_view key, int default_value = 0) const;
  bool HasKey(std::string_view key) const;
  // Durable once it returns true. False: the write failed (reported); the value is still held in
  // memory for this session and written again with the next successful set.
  bool SetInt(std::string_view key, int value);

  // A key and its value, for writing or reading several keys as one.
  struct Entry {
    std::string_view key;
    int value = 0;
  };
  // Writes every entry in one transaction: durable together once it returns true, and a process
  // killed at any moment leaves all of them or none. False: the write failed (reported); the
  // values are held in memory and written again, still together, with the next successful write.
  bool SetInts(std::span<const Entry> entries);
  bool SetInts(std::initializer_list<Entry> entries) {
    return SetInts(std::span<const Entry>(entries.begin(), entries.size()));
  }
  // Fills in each entry's value as one consistent reading (`default_value` for keys never written).
  void GetInts(std::span<Entry> entries, int default_value = 0) const;
  // Every key the store holds with its value, in key order (a replay starts from them).
  std::vector<std::pair<std::string, int>> AllEntries() const;
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  const std::filesystem::path& File() const { return file_; }
  // False when the values live in memory only (InMemory(), or no usable file).
  bool IsPersistent() const { return db_ != nullptr; }
  // Where a broken database was moved at open; empty when none was.
  const std::filesystem::path& BrokenFileKeptAs() const { return kept_as_; }

 private:
  struct InMemoryTag {};
  explicit SettingsStore(InMemoryTag);
  bool OpenHealthy(std::string& problem);
  void Recover(const std::string& problem);
  bool Prepare();
  void CloseDb();
  bool WriteThrough(std::string_view key, int value);
  // The values not yet written and `entries`, in one transaction; unwritten_ is emptied only when
  // it commits, so a group that failed before is never written in part.
  bool WriteGroup(std::span<const Entry> entries, std::string& problem);
  void Register();

  std::filesystem::path file_;
  std::filesystem::path kept_as_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_one_ = nullptr;
  sqlite3_stmt* delete_all_ = nullptr;
  // The values as the game sees them: what the file holds, plus writes that failed.
  std::map<std::string, int, std::less<>> values_;
  std::map<std::string, int, std::less<>> unwritten_;
  bool in_memory_ = false;  // made with InMemory(): keeping nothing is what was asked for
  SettingsStore* previous_ = nullptr;
};

}  // namespace platform
