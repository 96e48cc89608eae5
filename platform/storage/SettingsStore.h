#pragma once
// Stored settings: integer values by text key, kept in an SQLite file (settings.db in the data
// folder; its layout is documented in docs/settings-db.md). Every set is committed before the call
// returns, so a process killed right after a set keeps it. A key never written reads as the
// default (0).
//
// A database that cannot be read is never overwritten: it is renamed aside (kept beside the new
// one), the values that can still be read from it are carried into a fresh file, and the
// diagnostics log says so, naming both files. Should no file work at all, the store keeps its
// values in memory for the session and says that they will not be kept.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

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
  bool FlushUnwritten();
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
